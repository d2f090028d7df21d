#pragma once
// The capture lives in its own module, libkelvar_capture.so beside the
// program, loaded only for `--capture`: FFmpeg's libraries (and the long
// chain of libraries they bring) are then neither mapped nor bound when the
// show plays in a window, headless or into a frame dump. The module binds
// to the program's own framework and host, so there is one clock, one sound
// kit and one list of quit steps.

#include <string>

#include "framework/host.h"
#include "host/capture/capture_settings.h"

// What the module hands the program, under the C name
// capture_module_symbol.
struct capture_module_entry {
  bool (*start)(const capture_settings& s, pc_host* host);
};
inline constexpr const char capture_module_symbol[] = "kelvar_capture_entry";
inline constexpr const char capture_module_file[] = "libkelvar_capture.so";

// Loads the module from the program's folder and starts the capture
// (capture_start in host/capture/capture.h), which fills in *host. False after one
// line on standard error: the module could not be loaded, or the capture
// could not start.
bool capture_module_start(const capture_settings& s, pc_host* host);
