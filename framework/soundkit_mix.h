#pragma once
// The sound kit's fixed mixing settings. Everything that renders the show's
// music (the live audio device, the headless clock, the tests that check the
// tune for silence and clipping) uses these, so they all hear the same thing.

#include <cstdint>

namespace soundkit_mix {
inline constexpr int32_t sample_rate = 48000;        // Hz
inline constexpr int32_t channels = 2;               // interleaved stereo
inline constexpr int32_t master_gain_millibel = 0;   // libopenmpt render.mastergain_millibel
inline constexpr int32_t stereo_separation = 100;    // percent
inline constexpr int32_t interpolation_taps = 4;     // cubic
inline constexpr int32_t volume_ramping = -1;        // libopenmpt's default ramping
inline constexpr int32_t repeat_count = -1;          // the module loops for as long as it plays
}  // namespace soundkit_mix
