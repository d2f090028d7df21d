#pragma once
// The live audio device under the sound kit, provided by the host (an SDL
// audio device). The kit only asks what devices there are, opens one with a
// function that fills its buffers, and closes it.

#include <cstdint>
#include <string>

// Fills frames interleaved stereo frames of 16-bit samples. Runs on the
// device's own thread.
using audio_out_render_fn = void (*)(int16_t* out, int frames);

// Whether any live output can be opened at all.
bool audio_out_available();
int audio_out_count();
std::string audio_out_name(int index);
// index -1 opens the system's default device.
bool audio_out_open(int index, audio_out_render_fn render);
void audio_out_close();
