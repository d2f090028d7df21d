#pragma once
// A record of a run that two builds of the show can compare line by line:
// one row per scan-out with the part on screen and a hash of the picture
// (its 64000 indices, then its 768-byte 8-bit palette), the hash of the
// first seconds of music the lockstep sink received, and how long the show
// worked between scan-outs in each part. The browser build writes it for
// its test; a native program writes the same from the native build.
//
// Rows, tab-separated:
//   frame <tick> <part> <step> <hash>
//   sound <frames hashed> <hash>
//   work <part> <scan-outs> <milliseconds>

#include <cstdint>
#include <string>

// FNV-1a, 64 bits, over n bytes, continuing from h.
inline constexpr uint64_t fnv1a64_start = 0xcbf29ce484222325ull;
uint64_t fnv1a64(const uint8_t* data, uint64_t n, uint64_t h = fnv1a64_start);

// The scan-out's row: the display as it shows now.
std::string show_trace_frame(uint64_t tick);

// The lockstep sink's samples (interleaved stereo, 16-bit); the hash covers
// the first show_trace_sound_frames of them, little-endian.
inline constexpr uint64_t show_trace_sound_frames = 10 * 48000;
void show_trace_sound(const int16_t* samples, int frames);
std::string show_trace_sound_row();

// The show's work: the time since the last scan-out ended is counted to the
// part on screen now. Called at the start and the end of each scan-out.
void show_trace_work_begin();
void show_trace_work_end();
// One work row a part, in the order the parts first showed.
std::string show_trace_work_rows();
