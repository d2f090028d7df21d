#pragma once
// Test fixtures: a freshly switched-on emulated PC on the virtual clock, and
// the show's program run for real in a child process.

#include <functional>
#include <string>
#include <vector>

#include "framework/soundkit_faults.h"

// Resets the display, the keyboard, the clock (virtual) and the kit's
// failure switch, as on a machine just switched on.
void fresh_machine();

// Brings the kit up on the virtual clock with the refresh counter running
// and the 320x200 mode on, as the show finds it; tear_down_show undoes it.
void start_show_machine();
void tear_down_show();

struct program_run {
  int status = -1;      // exit status, -1 when it did not exit normally
  std::string out;      // standard output, byte for byte
  std::string err;      // standard error
};

// Runs the program's main in a child process on the virtual clock, with no
// terminal, in directory dir, with one step of the kit made to fail.
program_run run_demo_main(const std::vector<std::string>& args, kit_fault fault = kit_fault::none,
                          const std::string& dir = ".");

// Runs body in a child process in directory dir, with no terminal; its
// result is the child's exit status.
program_run run_child(const std::string& dir, const std::function<int()>& body);

// Runs the built kelvar program with the arguments, in dir, with no display.
program_run run_kelvar(const std::vector<std::string>& args, const std::string& dir);

// A new empty directory under the system's temporary directory.
std::string temp_dir();
