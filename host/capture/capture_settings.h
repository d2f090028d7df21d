#pragma once
// What a capture writes: the file, the size of its pictures and their rate.

#include <cstdint>
#include <string>

// The 320x200 picture at 4:3 with every source pixel the same size: each
// one becomes a 5x6 block.
inline constexpr int capture_default_width = 1600;
inline constexpr int capture_default_height = 1200;

struct capture_settings {
  std::string path;  // empty: no capture
  int width = capture_default_width;
  int height = capture_default_height;
  bool native = false;     // 320x200 stored as it is, with a 5:6 sample aspect ratio
  int fps = 0;             // 0: one frame per scan-out, at the display's own rate
  bool blend = false;      // at fps below the show's, each frame the mix of the scan-outs it covers
  bool timecode = false;   // a subtitle track naming each frame's refresh, part and step
  bool gentle = false;     // the one full-screen white frame at half its step (host/gentle.h)
  uint64_t last_tick = 0;  // the last scan-out captured (--to); 0: the show's end
};
