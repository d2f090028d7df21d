// The module's one exported name: the entry the program's side
// (host/window/sdl_module.cpp) looks up.

#include "host/window/audio_sdl.h"
#include "host/window/sdl_module.h"
#include "host/window/window.h"

namespace {

bool open(const window_settings& settings, pc_host* host, std::string* why) {
  if (!window_open(settings, why)) return false;
  host->scanout = window_scanout;
  host->idle = window_events;
  host->wake_due = window_wake_due;
  host->wake = window_wake;
  host->audio = &sdl_audio;
  host->close = window_close;
  return true;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) const sdl_module_entry kelvar_sdl_entry = {open};
