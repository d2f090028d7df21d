#pragma once
// Building blocks for the tune's synthesised samples. Everything is computed
// in double precision from fixed seeds, so the samples come out the same on
// every run.

#include <cmath>
#include <cstdint>
#include <vector>

using Signal = std::vector<double>;

inline constexpr double synth_pi = 3.14159265358979323846;

// The playback rate at which note C-4 plays a sample whose relative note is
// a whole number of octaves, `octaves`, above C-4 (8363 Hz at 0).
constexpr double synth_rate(int octaves) { return 8363.0 * static_cast<double>(1 << octaves); }

// White noise in [-1, 1) from a 32-bit xorshift generator.
struct Noise {
  uint32_t state;
};
double noise_next(Noise& n);

// First-order filters over a whole signal; `hz` is the corner frequency.
void lowpass(Signal& s, double hz, double rate);
void highpass(Signal& s, double hz, double rate);
// A two-pole resonant band-pass whose centre may move from one frame to the
// next; `centre_hz` holds one value per frame.
void bandpass_sweep(Signal& s, const Signal& centre_hz, double q, double rate);

// Band-limited periodic tones as sums of harmonics. `cycles` whole periods fit
// in `frames` frames, so the result loops without a seam; `amplitude(h)`
// gives the weight of harmonic h (1-based) and `harmonics` how many to sum.
template <typename Weight>
Signal additive(uint32_t frames, double cycles, int harmonics, Weight amplitude) {
  Signal out(frames, 0.0);
  for (int h = 1; h <= harmonics; ++h) {
    const double a = amplitude(h);
    if (a == 0.0) continue;
    const double step = 2.0 * synth_pi * cycles * h / frames;
    for (uint32_t i = 0; i < frames; ++i) out[i] += a * std::sin(step * i);
  }
  return out;
}

// Linear fade to silence over the last `frames` frames.
void fade_tail(Signal& s, uint32_t frames);
// Scales to `peak` of full scale and rounds to 16-bit values.
std::vector<int16_t> to_pcm16(const Signal& s, double peak);
