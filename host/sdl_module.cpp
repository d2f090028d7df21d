// The program's side of the window and audio module (host/sdl_module.h):
// each call loads the module if it is not loaded yet and passes through.
// The calls that only close or tune something already open do nothing
// when the module was never needed.

#include "host/sdl_module.h"

#include "host/module_load.h"
#include "host/window.h"

namespace {

const sdl_module_entry* entry = nullptr;
bool tried = false;
std::string load_error;

const sdl_module_entry* module() {
  if (!tried) {
    tried = true;
    entry = static_cast<const sdl_module_entry*>(
        load_module_entry(sdl_module_file, sdl_module_symbol, &load_error));
  }
  return entry;
}

}  // namespace

bool window_open(renderer_choice choice, const window_shape& shape,
                 const std::string& screenshot_dir, std::string* why) {
  if (!module()) {
    *why = load_error;
    return false;
  }
  return entry->window_open(choice, shape, screenshot_dir, why);
}

void window_scanout(uint64_t tick) {
  if (entry) entry->window_scanout(tick);
}

void window_events() {
  if (entry) entry->window_events();
}

void window_close() {
  if (entry) entry->window_close();
}

bool audio_out_available() { return module() && entry->audio_out_available(); }

int audio_out_count() { return module() ? entry->audio_out_count() : 0; }

std::string audio_out_name(int index) {
  return module() ? entry->audio_out_name(index) : "Audio device";
}

bool audio_out_open(int index, audio_out_render_fn render) {
  return module() && entry->audio_out_open(index, render);
}

void audio_out_close() {
  if (entry) entry->audio_out_close();
}
