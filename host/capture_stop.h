#pragma once
// SIGINT, SIGTERM and SIGHUP during a capture: the unfinished file is
// removed, one line says so, and the program ends with status 0 at once,
// wherever it is (a signal can come while the show waits for the terminal).
// The handler does only what is safe in a signal handler.

#include <string>

// Signals to this thread wait from now on (while the temporary file is made
// and while the complete one gets its name).
void capture_stop_hold();
// From now on a signal removes temp_path and writes the line naming path;
// one that waited comes now. on_terminal: the line first clears the
// progress bar.
void capture_stop_arm(const std::string& temp_path, const std::string& path, bool on_terminal);
// Signals do what they did before, one that waited too.
void capture_stop_disarm();
