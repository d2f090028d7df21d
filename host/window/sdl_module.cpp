// The program's side of the window and audio module (host/window/sdl_module.h).

#include "host/window/sdl_module.h"

#include "host/module_load.h"

bool window_host_open(const window_settings& settings, pc_host* host, std::string* why) {
  const auto* entry = static_cast<const sdl_module_entry*>(
      load_module_entry(sdl_module_file, sdl_module_symbol, why));
  return entry && entry->open(settings, host, why);
}
