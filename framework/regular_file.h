#pragma once
// Opening the show's input files: only a regular file is read. A FIFO
// nobody writes to, a device or a directory is opened without blocking and
// turned away, so that no file named like an input can hold the program.

#include <string>

// A descriptor open for reading on name, or -1 with *why: empty when there
// is no such file, otherwise the reason it cannot be read.
int open_regular_file(const char* name, std::string* why);
