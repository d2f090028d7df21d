#pragma once
// Loads a module in libopenmpt with the sound kit's mixing settings and
// renders it, keeping the loader's log: shared by the render tool and tests.

#include <cstdint>
#include <string>
#include <vector>

struct XmRendering {
  bool loaded = false;
  std::vector<std::string> log;   // every message libopenmpt logged while loading
  double duration_seconds = 0.0;  // one pass of the order, up to its loop
  int channels = 0;
  std::vector<float> stereo;  // interleaved left, right
};

// Renders the first `seconds` (as far as the module plays them).
XmRendering xm_render(const std::vector<uint8_t>& bytes, double seconds);

// The peak absolute value and the RMS of frames [first, last) of both sides.
struct XmLevel {
  double peak = 0.0;
  double rms = 0.0;
};
XmLevel xm_level(const std::vector<float>& stereo, size_t first, size_t last);
