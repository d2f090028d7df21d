#pragma once
// The one way the program ends, after a whole show as much as early: the
// registered shutdown steps run (the last registered first), one line goes
// to standard error, and the process exits with the status. Nothing else
// ends it, so no exit handlers or static destructors run. With no line, and
// standard output found unwritable (a closed pipe), a line says its text
// was lost. Also the stop
// signals (SIGINT, SIGTERM, SIGHUP): their handler only sets a flag, which
// the hosts check at every scan-out and wait and then end through quit.

#include <string>

using quit_step = void (*)();
void quit_register(quit_step step);
[[noreturn]] void quit(int status, const std::string& line);

// Installs the handler for the stop signals.
void quit_on_signals();
// The stop signal that has arrived, 0 while none has.
int quit_signal_pending();
// Its name: "SIGINT", "SIGTERM" or "SIGHUP".
const char* quit_signal_name(int sig);
// Ends the program when a stop signal has arrived: the line names it,
// then detail.
void quit_if_stopped(const std::string& detail = "");
