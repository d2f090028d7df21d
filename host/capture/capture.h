#pragma once
// `--capture FILE`: the show, pictures and sound, written to a video file
// through FFmpeg's libraries while it runs headless. Every scan-out becomes
// a video frame (or, at a lower frame rate, the scan-out on screen at each
// frame's moment), and the sound kit's lockstep rendering its sound, so the
// two are in sync to the sample. The file is written under a temporary name
// beside FILE and renamed when it is complete.

#include <cstdint>

#include "framework/host.h"
#include "host/capture/capture_settings.h"

// Opens the file and its encoders and fills in *host to take the clock's
// scan-outs and the sound kit's sound. False (after one line on standard
// error) when the capture cannot start.
bool capture_start(const capture_settings& s, pc_host* host);
// The host's scan-out and sound sink while capturing. A stop signal ends
// the program at the next scan-out, leaving no file.
void capture_scanout(uint64_t tick);
void capture_sound(const int16_t* samples, int frames);
// After the show: completes the file when the show completed, removes it
// otherwise. False (after one line) when no complete file was written.
bool capture_finish(bool show_completed);
