#pragma once
// Test fixtures: a freshly switched-on emulated PC on the virtual clock, and
// the show's program run for real in a child process.

#include <string>
#include <vector>

#include "framework/soundkit_faults.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_dir.h"

// Resets the display, the keyboard, the clock (virtual) and the kit's
// failure switch, as on a machine just switched on.
void fresh_machine();

// Brings the kit up on the virtual clock with the refresh counter running
// and the 320x200 mode on, as the show finds it; tear_down_show undoes it.
void start_show_machine();
void tear_down_show();

// Runs the program's main in a child process on the virtual clock, with no
// terminal, in directory dir, with one step of the kit made to fail.
program_run run_demo_main(const std::vector<std::string>& args, kit_fault fault = kit_fault::none,
                          const std::string& dir = ".");

// Runs the built kelvar program with the arguments, in dir, with no display.
program_run run_kelvar(const std::vector<std::string>& args, const std::string& dir);
