#include "tools/music/xm_render.h"

#include <libopenmpt/libopenmpt.h>

#include <algorithm>
#include <cmath>

#include "framework/soundkit_mix.h"

namespace {

void keep_log(const char* message, void* user) {
  static_cast<std::vector<std::string>*>(user)->push_back(message ? message : "");
}

}  // namespace

XmRendering xm_render(const std::vector<uint8_t>& bytes, double seconds) {
  XmRendering r;
  int error = 0;
  const char* error_message = nullptr;
  openmpt_module* mod = openmpt_module_create_from_memory2(
      bytes.data(), bytes.size(), keep_log, &r.log, openmpt_error_func_default, nullptr, &error,
      &error_message, nullptr);
  if (error_message) openmpt_free_string(error_message);
  if (!mod) return r;
  r.loaded = true;
  r.duration_seconds = openmpt_module_get_duration_seconds(mod);
  r.channels = openmpt_module_get_num_channels(mod);
  soundkit_mix_apply(mod);
  const size_t frames = static_cast<size_t>(seconds * soundkit_mix::sample_rate);
  r.stereo.assign(frames * 2, 0.0f);
  size_t done = 0;
  while (done < frames) {
    const size_t want = std::min<size_t>(4096, frames - done);
    const size_t got = openmpt_module_read_interleaved_float_stereo(
        mod, soundkit_mix::sample_rate, want, r.stereo.data() + done * 2);
    if (got == 0) break;
    done += got;
  }
  r.stereo.resize(done * 2);
  openmpt_module_destroy(mod);
  return r;
}

XmLevel xm_level(const std::vector<float>& stereo, size_t first, size_t last) {
  XmLevel l;
  last = std::min(last, stereo.size() / 2);
  if (first >= last) return l;
  double sum = 0.0;
  for (size_t i = first * 2; i < last * 2; ++i) {
    const double v = stereo[i];
    l.peak = std::max(l.peak, std::fabs(v));
    sum += v * v;
  }
  l.rms = std::sqrt(sum / static_cast<double>((last - first) * 2));
  return l;
}
