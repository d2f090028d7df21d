#pragma once
// The sound kit's fixed mixing settings. Everything that renders the show's
// music (the live audio device, the headless clock, the tests that check the
// tune for silence and clipping) uses these, so they all hear the same thing.

#include <libopenmpt/libopenmpt.h>

#include <cstdint>

namespace soundkit_mix {
inline constexpr int32_t sample_rate = 48000;       // Hz
inline constexpr int32_t channels = 2;              // interleaved stereo
inline constexpr int32_t master_gain_millibel = 0;  // libopenmpt render.mastergain_millibel
inline constexpr int32_t stereo_separation = 100;   // percent
inline constexpr int32_t interpolation_taps = 4;    // cubic
inline constexpr int32_t volume_ramping = -1;       // libopenmpt's default ramping
inline constexpr int32_t repeat_count = -1;         // the module loops for as long as it plays
// libopenmpt dithers its 16-bit output from a random seed unless told not
// to, so two renderings of the same module would differ in the low bits.
inline constexpr int64_t dither = 0;  // libopenmpt "dither" ctl: none
}  // namespace soundkit_mix

// Puts a loaded module on these settings.
inline void soundkit_mix_apply(openmpt_module* mod) {
  openmpt_module_set_repeat_count(mod, soundkit_mix::repeat_count);
  openmpt_module_set_render_param(mod, OPENMPT_MODULE_RENDER_MASTERGAIN_MILLIBEL,
                                  soundkit_mix::master_gain_millibel);
  openmpt_module_set_render_param(mod, OPENMPT_MODULE_RENDER_STEREOSEPARATION_PERCENT,
                                  soundkit_mix::stereo_separation);
  openmpt_module_set_render_param(mod, OPENMPT_MODULE_RENDER_INTERPOLATIONFILTER_LENGTH,
                                  soundkit_mix::interpolation_taps);
  openmpt_module_set_render_param(mod, OPENMPT_MODULE_RENDER_VOLUMERAMPING_STRENGTH,
                                  soundkit_mix::volume_ramping);
  openmpt_module_ctl_set_integer(mod, "dither", soundkit_mix::dither);
}
