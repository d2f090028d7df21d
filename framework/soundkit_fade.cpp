#include "framework/soundkit_fade.h"

void soundkit_fade_out(int16_t* stereo, int frames) {
  for (int i = 0; i < frames; ++i) {
    const int keep = frames - 1 - i;
    for (int c = 0; c < 2; ++c) {
      int16_t& v = stereo[2 * i + c];
      v = static_cast<int16_t>(v * keep / frames);
    }
  }
}
