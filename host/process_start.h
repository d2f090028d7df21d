#pragma once
// What the process sets up before anything else runs, so that its
// surroundings cannot spoil its products: a closed standard descriptor, a
// reader that went away, a limit on the size of files.

// Opens each of the standard descriptors 0, 1 and 2 that is closed on
// /dev/null: otherwise the first file the program creates would take its
// number, and text meant for the terminal would land inside a frame or a
// video. Ignores SIGPIPE and SIGXFSZ, whose default is to kill: a write to
// a closed pipe or beyond the file-size limit then fails with EPIPE or
// EFBIG, and is reported as any other write error, after the product is
// finished or removed.
void process_start();
