#pragma once
// `--capture-blend`: each video frame at a rate below the show's is the
// time-weighted mix of the scan-outs its interval covers (as the window's
// blend presents them), so no refresh's content is lost. The capture keeps
// the few newest scan-outs; a frame is made once the last one it covers
// has come.

#include <array>
#include <cstdint>
#include <vector>

#include "host/present_cadence.h"

class capture_blender {
 public:
  // fps: the video's rate, at least present_slowest_blend_millihertz / 1000.
  explicit capture_blender(int fps);

  // Keeps scan-out k, counted from the capture's start (from 1), as each
  // comes in turn.
  void add(uint64_t k, const uint8_t* pixels, const uint8_t* palette);
  // Whether every scan-out video frame n (from 0) covers has come.
  bool covered(uint64_t n) const;
  // Frame n as 320x200 x r, g, b into rgb. A scan-out it covers that has
  // not come (the capture ended in the frame) counts as the newest, which
  // stays on screen.
  void draw(uint64_t n, uint8_t* rgb) const;

 private:
  // Enough for the scan-outs of a frame being made and the one coming.
  static constexpr int kept = 2 * present_most_blended;
  struct scan {
    uint64_t k = 0;
    std::vector<uint8_t> pixels, palette;
  };
  present_cadence cadence_;
  std::array<scan, kept> scans_;
  uint64_t newest_ = 0;
};
