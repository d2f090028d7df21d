// The module's one exported name: the entry points the program's side
// (host/sdl_module.cpp) looks up.

#include "framework/audio_out.h"
#include "host/sdl_module.h"
#include "host/window.h"

extern "C" __attribute__((visibility("default"))) const sdl_module_entry kelvar_sdl_entry = {
    window_open,     window_scanout, window_events,  window_close,   audio_out_available,
    audio_out_count, audio_out_name, audio_out_open, audio_out_close};
