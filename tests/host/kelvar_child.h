#pragma once
// Test helper: the built kelvar program run in the background, so several
// runs can go at once and a run can be signalled while it works; wait for
// it with finish_child.

#include <functional>
#include <string>
#include <vector>

#include "tests/framework/machine.h"

// Starts kelvar with the arguments in dir, with no display and no terminal.
// file_limit > 0: files it writes may not grow beyond that many bytes (a
// write past it fails as on a full disk). memory_limit > 0: its address
// space may not grow beyond that many bytes. display not empty: the X
// display it opens its window on (with SDL's silent audio device, as there
// may be no sound card, and its software renderer). environment: NAME=value settings made last, so
// they can also replace that audio device. program not empty: the program
// file to run instead of the built one (a copy elsewhere). in_child: runs in
// the child just before the program starts (to close a standard
// descriptor, say).
child_process start_kelvar(const std::vector<std::string>& args, const std::string& dir,
                           long file_limit = 0, long memory_limit = 0,
                           const std::string& display = "",
                           const std::vector<std::string>& environment = {},
                           const std::string& program = "",
                           const std::function<void()>& in_child = nullptr);
