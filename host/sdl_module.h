#pragma once
// The window and the live audio device live in their own module,
// libkelvar_sdl.so beside the program, loaded the first time either is
// wanted: SDL and the window system's libraries (some fifty of them) are
// then neither mapped nor bound in a frame dump, a capture or any other run
// on the virtual clock, which starts that much sooner. The program's
// window_* (host/window.h) and audio_out_* (framework/audio_out.h) pass
// through to the module's; the module binds to the program's own framework
// and host, so there is one display, one keyboard and one list of quit
// steps.

#include <cstdint>
#include <string>

#include "framework/audio_out.h"
#include "host/renderer_choice.h"
#include "host/window_shape.h"

// What the module hands the program, under the C name sdl_module_symbol.
struct sdl_module_entry {
  bool (*window_open)(renderer_choice choice, const window_shape& shape,
                      const std::string& screenshot_dir, std::string* why);
  void (*window_scanout)(uint64_t tick);
  void (*window_events)();
  void (*window_close)();
  bool (*audio_out_available)();
  int (*audio_out_count)();
  std::string (*audio_out_name)(int index);
  bool (*audio_out_open)(int index, audio_out_render_fn render);
  void (*audio_out_close)();
};
inline constexpr const char sdl_module_symbol[] = "kelvar_sdl_entry";
inline constexpr const char sdl_module_file[] = "libkelvar_sdl.so";
