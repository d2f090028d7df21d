// The browser has no audio device the sound kit could open: the show runs
// on the virtual clock, whose lockstep music the web host hands to the
// page's Web Audio (host/web/web_host.cpp).

#include "framework/audio_out.h"

bool audio_out_available() { return false; }
int audio_out_count() { return 0; }
std::string audio_out_name(int) { return ""; }
bool audio_out_open(int, audio_out_render_fn) { return false; }
void audio_out_close() {}
