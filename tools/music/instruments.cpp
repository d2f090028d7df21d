#include "tools/music/instruments.h"

#include <cmath>

#include "tools/music/synth.h"

namespace {

// Drums are made at 33452 Hz and play at that rate on C-4.
constexpr int drum_octaves = 2;
const double drum_rate = synth_rate(drum_octaves);

uint32_t frames_for(double seconds, double rate) { return static_cast<uint32_t>(seconds * rate); }

XmSample one_shot(const char* name, Signal s, int octaves, uint32_t fade_frames) {
  fade_tail(s, fade_frames);
  XmSample x;
  x.name = name;
  x.data = to_pcm16(s, 0.95);
  x.relative_note = static_cast<int8_t>(12 * octaves);
  return x;
}

XmInstrument single(const char* name, XmSample s) {
  XmInstrument ins;
  ins.name = name;
  ins.samples.push_back(std::move(s));
  return ins;
}

// A sine whose frequency glides from `f0 + f1` down to `f0`, time constant `tau`.
Signal sine_sweep(uint32_t frames, double rate, double f0, double f1, double tau) {
  Signal s(frames);
  double phase = 0.0;
  for (uint32_t i = 0; i < frames; ++i) {
    const double t = i / rate;
    s[i] = std::sin(phase);
    phase += 2.0 * synth_pi * (f0 + f1 * std::exp(-t / tau)) / rate;
  }
  return s;
}

void decay(Signal& s, double rate, double attack, double tau) {
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = i / rate;
    const double a = attack > 0.0 && t < attack ? t / attack : 1.0;
    s[i] *= a * std::exp(-t / tau);
  }
}

XmInstrument make_kick() {
  const uint32_t n = frames_for(0.45, drum_rate);
  Signal body(n);
  double phase = 0.0;
  for (uint32_t i = 0; i < n; ++i) {
    const double t = i / drum_rate;
    const double f = 46.0 + 110.0 * std::exp(-t / 0.035) + 260.0 * std::exp(-t / 0.004);
    body[i] = std::sin(phase) * std::exp(-t / 0.2);
    phase += 2.0 * synth_pi * f / drum_rate;
  }
  Signal click(n);
  Noise noise{0x4B49434Bu};
  for (double& v : click) v = noise_next(noise);
  lowpass(click, 3500.0, drum_rate);
  decay(click, drum_rate, 0.0, 0.0025);
  for (uint32_t i = 0; i < n; ++i) body[i] = std::tanh(1.8 * (body[i] + 0.6 * click[i]));
  return single("kick", one_shot("kick", body, drum_octaves, frames_for(0.05, drum_rate)));
}

XmInstrument make_snare() {
  const uint32_t n = frames_for(0.32, drum_rate);
  Signal tone = sine_sweep(n, drum_rate, 180.0, 70.0, 0.02);
  decay(tone, drum_rate, 0.0, 0.055);
  Signal rattle(n);
  Noise noise{0x534E4152u};
  for (double& v : rattle) v = noise_next(noise);
  highpass(rattle, 1400.0, drum_rate);
  lowpass(rattle, 9000.0, drum_rate);
  decay(rattle, drum_rate, 0.0005, 0.11);
  Signal s(n);
  for (uint32_t i = 0; i < n; ++i) s[i] = 0.8 * tone[i] + 1.1 * rattle[i];
  return single("snare", one_shot("snare", s, drum_octaves, frames_for(0.03, drum_rate)));
}

// Six detuned square waves and noise: a metallic source for hats and cymbals.
Signal metal(uint32_t frames, double rate, double scale, uint32_t seed) {
  static constexpr double partials[] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
  Signal s(frames, 0.0);
  Noise noise{seed};
  for (uint32_t i = 0; i < frames; ++i) {
    const double t = i / rate;
    double v = 0.0;
    for (double f : partials) v += std::sin(2.0 * synth_pi * f * scale * t) >= 0.0 ? 1.0 : -1.0;
    s[i] = v / 6.0 + 0.8 * noise_next(noise);
  }
  return s;
}

XmSample hat_sample(const char* name, double seconds, double tau, uint32_t seed) {
  const uint32_t n = frames_for(seconds, drum_rate);
  Signal s = metal(n, drum_rate, 1.7, seed);
  highpass(s, 6500.0, drum_rate);
  highpass(s, 6500.0, drum_rate);
  decay(s, drum_rate, 0.0005, tau);
  return one_shot(name, s, drum_octaves, frames_for(seconds / 8.0, drum_rate));
}

XmInstrument make_crash() {
  const uint32_t n = frames_for(1.3, drum_rate);
  Signal s = metal(n, drum_rate, 2.3, 0x43524153u);
  highpass(s, 3800.0, drum_rate);
  highpass(s, 3800.0, drum_rate);
  decay(s, drum_rate, 0.003, 0.42);
  XmSample x = one_shot("crash", s, drum_octaves, frames_for(0.15, drum_rate));
  x.panning = 104;
  return single("crash", x);
}

XmInstrument make_tom() {
  const uint32_t n = frames_for(0.4, drum_rate);
  Signal s = sine_sweep(n, drum_rate, 100.0, 80.0, 0.05);
  decay(s, drum_rate, 0.0, 0.15);
  Noise noise{0x544F4D21u};
  for (uint32_t i = 0; i < n; ++i)
    s[i] += 0.3 * noise_next(noise) * std::exp(-(i / drum_rate) / 0.006);
  for (double& v : s) v = std::tanh(1.4 * v);
  return single("tom", one_shot("tom", s, drum_octaves, frames_for(0.04, drum_rate)));
}

// Rising filtered noise that fills one bar before a drop.
XmInstrument make_riser() {
  constexpr int octaves = 1;
  const double rate = synth_rate(octaves);
  const double seconds = 1.92;
  const uint32_t n = frames_for(seconds, rate);
  Signal s(n), centre(n);
  Noise noise{0x52495345u};
  for (uint32_t i = 0; i < n; ++i) {
    const double x = i / rate / seconds;
    s[i] = noise_next(noise);
    centre[i] = 250.0 * std::pow(24.0, x);
  }
  bandpass_sweep(s, centre, 3.0, rate);
  for (uint32_t i = 0; i < n; ++i) {
    const double x = i / rate / seconds;
    s[i] *= x * x;
  }
  return single("riser", one_shot("riser", s, octaves, frames_for(0.02, rate)));
}

// A pitched sample whose period at C-4 is 32 << octaves frames: `attack`
// cycles that darken one by one, then one looped cycle. `weight(h, b)` gives
// harmonic h at brightness b, which falls from 1 towards 0.
template <typename Weight>
XmSample plucked(const char* name, int octaves, int attack, double darkening, int harmonics,
                 Weight weight) {
  const uint32_t period = 32u << octaves;
  Signal s;
  for (int c = 0; c <= attack; ++c) {
    const double b = std::exp(-c / darkening);
    const Signal cycle = additive(period, 1.0, harmonics, [&](int h) { return weight(h, b); });
    s.insert(s.end(), cycle.begin(), cycle.end());
  }
  XmSample x;
  x.name = name;
  x.data = to_pcm16(s, 0.9);
  x.loop = XmLoop::forward;
  x.loop_start = static_cast<uint32_t>(attack) * period;
  x.loop_length = period;
  x.relative_note = static_cast<int8_t>(12 * octaves);
  return x;
}

double soft_corner(int h, double corner) { return 1.0 / (1.0 + (h / corner) * (h / corner)); }

XmInstrument make_bass() {
  XmSample x = plucked("bass", 4, 16, 4.0, 64, [](int h, double b) {
    const double saw = soft_corner(h, 3.5 + 30.0 * b) / h;
    return h == 1 ? saw + 0.6 : saw;
  });
  XmInstrument ins = single("bass", x);
  ins.volume_envelope = {{{0, 64}, {6, 52}, {40, 40}}, 2};
  ins.fadeout = 2400;
  return ins;
}

XmInstrument make_arp() {
  XmSample x = plucked("arp", 2, 24, 5.0, 16, [](int h, double b) {
    return std::sin(synth_pi * h * 0.3) / h * soft_corner(h, 2.5 + 12.0 * b);
  });
  x.panning = 76;
  XmInstrument ins = single("arp", x);
  ins.volume_envelope = {{{0, 64}, {4, 38}, {16, 20}, {48, 12}}, 3};
  ins.fadeout = 1600;
  return ins;
}

// Detuned oscillators looped over `cycles` periods: the loop holds a whole
// number of periods of each, so it repeats without a seam.
XmSample ensemble(const char* name, int cycles, const std::vector<int>& detune, int harmonics,
                  double odd_only_mix, double corner) {
  const uint32_t frames = 128u * static_cast<uint32_t>(cycles);
  Signal s(frames, 0.0);
  for (int d : detune) {
    const Signal osc = additive(frames, cycles + d, harmonics, [&](int h) {
      const double saw = 1.0 / h;
      const double square = h % 2 ? 1.0 / h : 0.0;
      return ((1.0 - odd_only_mix) * saw + odd_only_mix * square) * soft_corner(h, corner);
    });
    for (uint32_t i = 0; i < frames; ++i) s[i] += osc[i];
  }
  XmSample x;
  x.name = name;
  x.data = to_pcm16(s, 0.9);
  x.loop = XmLoop::forward;
  x.loop_start = 0;
  x.loop_length = frames;
  x.relative_note = 24;
  return x;
}

XmInstrument make_pad() {
  XmInstrument ins = single("pad", ensemble("pad", 128, {-1, 0, 1}, 24, 0.0, 7.0));
  ins.volume_envelope = {{{0, 30}, {14, 64}}, 1};
  ins.fadeout = 700;
  return ins;
}

XmInstrument make_lead() {
  XmInstrument ins = single("lead", ensemble("lead", 200, {0, 1}, 20, 0.5, 11.0));
  ins.volume_envelope = {{{0, 50}, {2, 64}, {10, 54}, {40, 46}}, 3};
  ins.fadeout = 2800;
  ins.vibrato_type = 0;
  ins.vibrato_sweep = 40;
  ins.vibrato_depth = 4;
  ins.vibrato_rate = 14;
  return ins;
}

}  // namespace

std::vector<XmInstrument> tune_instruments() {
  std::vector<XmInstrument> all;
  all.push_back(make_kick());
  all.push_back(make_snare());
  XmSample closed = hat_sample("closed hat", 0.09, 0.018, 0x48415431u);
  closed.panning = 160;
  all.push_back(single("closed hat", closed));
  XmSample open = hat_sample("open hat", 0.45, 0.13, 0x48415432u);
  open.panning = 160;
  all.push_back(single("open hat", open));
  all.push_back(make_crash());
  all.push_back(make_tom());
  all.push_back(make_riser());
  all.push_back(make_bass());
  all.push_back(make_arp());
  all.push_back(make_pad());
  all.push_back(make_lead());
  return all;
}
