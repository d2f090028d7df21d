#include "tools/music/synth.h"

#include <algorithm>
#include <cmath>

double noise_next(Noise& n) {
  uint32_t x = n.state;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  n.state = x;
  return static_cast<double>(x) / 2147483648.0 - 1.0;
}

void lowpass(Signal& s, double hz, double rate) {
  const double a = 1.0 - std::exp(-2.0 * synth_pi * hz / rate);
  double y = 0.0;
  for (double& v : s) {
    y += a * (v - y);
    v = y;
  }
}

void highpass(Signal& s, double hz, double rate) {
  const double a = 1.0 - std::exp(-2.0 * synth_pi * hz / rate);
  double low = 0.0;
  for (double& v : s) {
    low += a * (v - low);
    v -= low;
  }
}

// The state-variable form stays stable while its centre moves.
void bandpass_sweep(Signal& s, const Signal& centre_hz, double q, double rate) {
  double low = 0.0, band = 0.0;
  const double damping = 1.0 / q;
  for (size_t i = 0; i < s.size(); ++i) {
    const double f = 2.0 * std::sin(synth_pi * std::min(centre_hz[i], rate / 6.0) / rate);
    const double high = s[i] - low - damping * band;
    band += f * high;
    low += f * band;
    s[i] = band;
  }
}

void fade_tail(Signal& s, uint32_t frames) {
  const size_t n = std::min<size_t>(frames, s.size());
  for (size_t i = 0; i < n; ++i) s[s.size() - 1 - i] *= static_cast<double>(i) / n;
}

std::vector<int16_t> to_pcm16(const Signal& s, double peak) {
  double top = 0.0;
  for (double v : s) top = std::max(top, std::fabs(v));
  const double scale = top > 0.0 ? peak * 32767.0 / top : 0.0;
  std::vector<int16_t> out;
  out.reserve(s.size());
  for (double v : s) {
    const double x = std::clamp(std::floor(v * scale + 0.5), -32768.0, 32767.0);
    out.push_back(static_cast<int16_t>(x));
  }
  return out;
}
