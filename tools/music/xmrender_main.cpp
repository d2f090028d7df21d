// kelvar_xmrender MODULE.XM OUTPUT.WAV [SECONDS]: renders a module at the
// sound kit's mixing settings to a 16-bit stereo WAV file and prints the
// loader's log, the duration and the level of every second, so a tune can
// be checked by its numbers without a sound card.

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

#include "framework/soundkit_mix.h"
#include "tools/music/xm_render.h"

namespace {

void put(std::ofstream& f, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) f.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}

bool write_wav(const std::string& path, const std::vector<float>& stereo) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  const uint32_t data_bytes = static_cast<uint32_t>(stereo.size() * 2);
  const uint32_t rate = soundkit_mix::sample_rate;
  f.write("RIFF", 4);
  put(f, 36 + data_bytes, 4);
  f.write("WAVEfmt ", 8);
  put(f, 16, 4);
  put(f, 1, 2);  // PCM
  put(f, 2, 2);
  put(f, rate, 4);
  put(f, rate * 4, 4);
  put(f, 4, 2);
  put(f, 16, 2);
  f.write("data", 4);
  put(f, data_bytes, 4);
  for (float v : stereo) {
    const double x = std::fmax(-32768.0, std::fmin(32767.0, std::floor(v * 32767.0 + 0.5)));
    put(f, static_cast<uint32_t>(static_cast<int32_t>(x)), 2);
  }
  return static_cast<bool>(f);
}

double db(double v) { return v > 0.0 ? 20.0 * std::log10(v) : -999.0; }

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: %s MODULE.XM OUTPUT.WAV [SECONDS]\n", argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
  const double seconds = argc == 4 ? std::atof(argv[3]) : 45.0;
  const XmRendering r = xm_render(bytes, seconds);
  for (const std::string& line : r.log) std::printf("log: %s\n", line.c_str());
  if (!r.loaded) {
    std::fprintf(stderr, "%s: libopenmpt cannot load it\n", argv[1]);
    return 1;
  }
  std::printf("channels %d, duration %.3f s\n", r.channels, r.duration_seconds);
  const size_t rate = soundkit_mix::sample_rate;
  const size_t frames = r.stereo.size() / 2;
  for (size_t s = 0; s * rate < frames; ++s) {
    const XmLevel l = xm_level(r.stereo, s * rate, (s + 1) * rate);
    std::printf("%3zu s  peak %6.1f dB  rms %6.1f dB\n", s, db(l.peak), db(l.rms));
  }
  const XmLevel all = xm_level(r.stereo, 0, frames);
  std::printf("whole: peak %.4f (%.1f dB)  rms %.1f dB\n", all.peak, db(all.peak), db(all.rms));
  if (!write_wav(argv[2], r.stereo)) {
    std::fprintf(stderr, "cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
