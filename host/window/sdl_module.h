#pragma once
// The window and the live audio device live in their own module,
// libkelvar_sdl.so beside the program, loaded the first time a window is
// wanted: SDL and the window system's libraries (some fifty of them) are
// then neither mapped nor bound in a frame dump, a capture or any other run
// on the virtual clock, which starts that much sooner. The module binds to
// the program's own framework, so there is one display, one keyboard and
// one list of quit steps.

#include <string>

#include "framework/host.h"
#include "host/present_cadence.h"
#include "host/window/renderer_choice.h"
#include "host/window/window_shape.h"

struct window_settings {
  renderer_choice renderer = renderer_choice::automatic;
  window_shape shape;
  std::string screenshot_dir;  // where F12 saves; empty: the working directory
  present_mode present = present_mode::automatic;
  bool gentle = false;  // the white frame at half its step (host/gentle.h)
  bool study = false;   // the viewer's keys (framework/study.h)
};

// What the module hands the program, under the C name sdl_module_symbol:
// opens the window and fills in *host (its scan-out, its events, the audio
// device, its close); false with the reason in *why when no display can be
// opened.
struct sdl_module_entry {
  bool (*open)(const window_settings& settings, pc_host* host, std::string* why);
};
inline constexpr const char sdl_module_symbol[] = "kelvar_sdl_entry";
inline constexpr const char sdl_module_file[] = "libkelvar_sdl.so";

// Loads the module and opens the window through it.
bool window_host_open(const window_settings& settings, pc_host* host, std::string* why);
