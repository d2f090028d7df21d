#include "tools/music/xm_writer.h"

#include <cmath>
#include <fstream>
#include <stdexcept>

namespace {

// Fixed sizes of the format's headers, as FastTracker 2 writes them.
constexpr uint32_t header_size = 276;  // counted from its own field
constexpr uint32_t pattern_header_size = 9;
constexpr uint32_t instrument_header_size = 263;  // with samples
constexpr uint32_t empty_instrument_size = 29;    // without samples
constexpr uint32_t sample_header_size = 40;
constexpr size_t max_envelope_points = 12;

void fail(const std::string& why) { throw std::invalid_argument("xm_write: " + why); }

void put8(std::vector<uint8_t>& out, uint32_t v) { out.push_back(static_cast<uint8_t>(v)); }
void put16(std::vector<uint8_t>& out, uint32_t v) {
  put8(out, v & 0xFF);
  put8(out, (v >> 8) & 0xFF);
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}
void put_text(std::vector<uint8_t>& out, const std::string& s, size_t width, const char* what) {
  if (s.size() > width) fail(std::string(what) + " longer than " + std::to_string(width));
  out.insert(out.end(), s.begin(), s.end());
  out.insert(out.end(), width - s.size(), 0);
}
void put_zeros(std::vector<uint8_t>& out, size_t n) { out.insert(out.end(), n, 0); }

void check_module(const XmModule& m) {
  if (m.channels < 1 || m.channels > 32) fail("channel count must be 1..32");
  if (m.order.empty() || m.order.size() > 256) fail("order length must be 1..256");
  if (m.patterns.empty() || m.patterns.size() > 256) fail("pattern count must be 1..256");
  if (m.instruments.size() > 128) fail("at most 128 instruments");
  if (m.restart >= m.order.size()) fail("restart position past the order");
  if (m.speed < 1 || m.speed > 31) fail("speed must be 1..31");
  if (m.bpm < 32 || m.bpm > 255) fail("bpm must be 32..255");
  for (uint8_t p : m.order)
    if (p >= m.patterns.size()) fail("order names a missing pattern");
}

void check_envelope(const XmEnvelope& e) {
  if (e.points.empty()) return;
  if (e.points.size() < 2 || e.points.size() > max_envelope_points)
    fail("an envelope has 2..12 points");
  if (e.points.front().tick != 0) fail("an envelope starts at tick 0");
  for (size_t i = 1; i < e.points.size(); ++i)
    if (e.points[i].tick <= e.points[i - 1].tick) fail("envelope ticks must rise");
  for (const auto& p : e.points)
    if (p.value > 64) fail("envelope values are 0..64");
  const int n = static_cast<int>(e.points.size());
  if (e.sustain >= n) fail("envelope sustain past its points");
  if ((e.loop_start < 0) != (e.loop_end < 0)) fail("envelope loop needs both ends");
  if (e.loop_start >= 0 && (e.loop_start > e.loop_end || e.loop_end >= n))
    fail("envelope loop out of order");
}

void check_sample(const XmSample& s) {
  if (s.volume > 64) fail("sample volume is 0..64");
  if (!s.sixteen_bit)
    for (int16_t v : s.data)
      if (v < -128 || v > 127) fail("8-bit sample value out of range");
  if (s.loop != XmLoop::none) {
    if (s.loop_length == 0) fail("a looped sample needs a loop length");
    if (uint64_t{s.loop_start} + s.loop_length > s.data.size()) fail("sample loop past its end");
  }
}

void write_pattern(std::vector<uint8_t>& out, const XmPattern& p, uint16_t channels) {
  if (p.rows < 1 || p.rows > 256) fail("pattern rows must be 1..256");
  if (p.cells.size() != size_t{p.rows} * channels) fail("pattern cells must be rows x channels");
  std::vector<uint8_t> packed;
  for (const XmCell& c : p.cells) {
    if (c.note > xm_key_off) fail("note past key-off");
    // A cell with every field set is stored whole (its note byte is below
    // 0x80); any other starts with a mask byte naming the fields that follow.
    if (c.note && c.instrument && c.volume && c.effect && c.param) {
      packed.insert(packed.end(), {c.note, c.instrument, c.volume, c.effect, c.param});
      continue;
    }
    uint8_t mask = 0x80;
    if (c.note) mask |= 0x01;
    if (c.instrument) mask |= 0x02;
    if (c.volume) mask |= 0x04;
    if (c.effect) mask |= 0x08;
    if (c.param) mask |= 0x10;
    packed.push_back(mask);
    if (c.note) packed.push_back(c.note);
    if (c.instrument) packed.push_back(c.instrument);
    if (c.volume) packed.push_back(c.volume);
    if (c.effect) packed.push_back(c.effect);
    if (c.param) packed.push_back(c.param);
  }
  if (packed.size() > 0xFFFF) fail("packed pattern too large");
  put32(out, pattern_header_size);
  put8(out, 0);  // packing type
  put16(out, p.rows);
  put16(out, static_cast<uint32_t>(packed.size()));
  out.insert(out.end(), packed.begin(), packed.end());
}

void write_envelope_points(std::vector<uint8_t>& out, const XmEnvelope& e) {
  for (size_t i = 0; i < max_envelope_points; ++i) {
    put16(out, i < e.points.size() ? e.points[i].tick : 0);
    put16(out, i < e.points.size() ? e.points[i].value : 0);
  }
}

uint8_t envelope_flags(const XmEnvelope& e) {
  if (e.points.empty()) return 0;
  uint8_t f = 0x01;
  if (e.sustain >= 0) f |= 0x02;
  if (e.loop_start >= 0) f |= 0x04;
  return f;
}

uint8_t point_or_zero(int index) { return index < 0 ? 0 : static_cast<uint8_t>(index); }

// Sample data is stored as the difference from the previous value, wrapping
// in the sample's own width.
void write_sample_data(std::vector<uint8_t>& out, const XmSample& s) {
  if (s.sixteen_bit) {
    uint16_t previous = 0;
    for (int16_t v : s.data) {
      const uint16_t cur = static_cast<uint16_t>(v);
      put16(out, static_cast<uint16_t>(cur - previous));
      previous = cur;
    }
  } else {
    uint8_t previous = 0;
    for (int16_t v : s.data) {
      const uint8_t cur = static_cast<uint8_t>(static_cast<int8_t>(v));
      put8(out, static_cast<uint8_t>(cur - previous));
      previous = cur;
    }
  }
}

void write_instrument(std::vector<uint8_t>& out, const XmInstrument& ins) {
  if (ins.samples.size() > 16) fail("at most 16 samples in an instrument");
  check_envelope(ins.volume_envelope);
  check_envelope(ins.panning_envelope);
  if (ins.fadeout > 0xFFF) fail("fadeout is 0..0xFFF");
  if (ins.vibrato_type > 3) fail("vibrato type is 0..3");
  for (uint8_t k : ins.keymap)
    if (!ins.samples.empty() && k >= ins.samples.size()) fail("keymap names a missing sample");
  for (const XmSample& s : ins.samples) check_sample(s);

  const size_t start = out.size();
  put32(out, ins.samples.empty() ? empty_instrument_size : instrument_header_size);
  put_text(out, ins.name, 22, "instrument name");
  put8(out, 0);  // type
  put16(out, static_cast<uint32_t>(ins.samples.size()));
  if (ins.samples.empty()) return;

  put32(out, sample_header_size);
  out.insert(out.end(), ins.keymap.begin(), ins.keymap.end());
  write_envelope_points(out, ins.volume_envelope);
  write_envelope_points(out, ins.panning_envelope);
  put8(out, static_cast<uint32_t>(ins.volume_envelope.points.size()));
  put8(out, static_cast<uint32_t>(ins.panning_envelope.points.size()));
  put8(out, point_or_zero(ins.volume_envelope.sustain));
  put8(out, point_or_zero(ins.volume_envelope.loop_start));
  put8(out, point_or_zero(ins.volume_envelope.loop_end));
  put8(out, point_or_zero(ins.panning_envelope.sustain));
  put8(out, point_or_zero(ins.panning_envelope.loop_start));
  put8(out, point_or_zero(ins.panning_envelope.loop_end));
  put8(out, envelope_flags(ins.volume_envelope));
  put8(out, envelope_flags(ins.panning_envelope));
  put8(out, ins.vibrato_type);
  put8(out, ins.vibrato_sweep);
  put8(out, ins.vibrato_depth);
  put8(out, ins.vibrato_rate);
  put16(out, ins.fadeout);
  put_zeros(out, instrument_header_size - (out.size() - start));

  for (const XmSample& s : ins.samples) {
    const uint32_t width = s.sixteen_bit ? 2 : 1;
    const bool looped = s.loop != XmLoop::none;
    put32(out, static_cast<uint32_t>(s.data.size()) * width);
    put32(out, looped ? s.loop_start * width : 0);
    put32(out, looped ? s.loop_length * width : 0);
    put8(out, s.volume);
    put8(out, static_cast<uint8_t>(s.finetune));
    put8(out, static_cast<uint8_t>(s.loop) | (s.sixteen_bit ? 0x10 : 0));
    put8(out, s.panning);
    put8(out, static_cast<uint8_t>(s.relative_note));
    put8(out, 0);  // delta-coded, not ADPCM
    put_text(out, s.name, 22, "sample name");
  }
  for (const XmSample& s : ins.samples) write_sample_data(out, s);
}

}  // namespace

XmPattern xm_empty_pattern(uint16_t rows, uint16_t channels) {
  XmPattern p;
  p.rows = rows;
  p.cells.assign(size_t{rows} * channels, XmCell{});
  return p;
}

XmCell& xm_cell(XmPattern& pattern, uint16_t channels, int row, int channel) {
  return pattern.cells.at(static_cast<size_t>(row) * channels + static_cast<size_t>(channel));
}

std::vector<uint8_t> xm_write(const XmModule& m) {
  check_module(m);
  std::vector<uint8_t> out;
  put_text(out, "Extended Module: ", 17, "id");
  put_text(out, m.name, 20, "module name");
  put8(out, 0x1A);
  put_text(out, m.tracker, 20, "tracker name");
  put16(out, 0x0104);
  put32(out, header_size);
  put16(out, static_cast<uint32_t>(m.order.size()));
  put16(out, m.restart);
  put16(out, m.channels);
  put16(out, static_cast<uint32_t>(m.patterns.size()));
  put16(out, static_cast<uint32_t>(m.instruments.size()));
  put16(out, m.linear_frequencies ? 1 : 0);
  put16(out, m.speed);
  put16(out, m.bpm);
  out.insert(out.end(), m.order.begin(), m.order.end());
  put_zeros(out, 256 - m.order.size());
  for (const XmPattern& p : m.patterns) write_pattern(out, p, m.channels);
  for (const XmInstrument& ins : m.instruments) write_instrument(out, ins);
  return out;
}

XmSample xm_sine_sample(uint32_t frames, uint32_t cycles, bool sixteen_bit) {
  XmSample s;
  s.name = "sine";
  s.sixteen_bit = sixteen_bit;
  const double peak = sixteen_bit ? 16000.0 : 60.0;
  const double pi = 3.14159265358979323846;
  for (uint32_t i = 0; i < frames; ++i) {
    const double phase = 2.0 * pi * cycles * i / frames;
    s.data.push_back(static_cast<int16_t>(std::lround(peak * std::sin(phase))));
  }
  s.loop = XmLoop::forward;
  s.loop_start = 0;
  s.loop_length = frames;
  return s;
}

XmModule xm_minimal_module() {
  XmModule m;
  m.name = "minimal";
  m.channels = 1;
  m.order = {0};
  XmPattern p = xm_empty_pattern(4, 1);
  xm_cell(p, 1, 0, 0) = XmCell{xm_note(4, 0), 1, xm_volume(48), 0, 0};
  xm_cell(p, 1, 3, 0).note = xm_key_off;
  m.patterns.push_back(p);
  XmInstrument ins;
  ins.name = "sine";
  // 32 frames per period: C-4 at 8363 Hz sounds near middle C.
  ins.samples.push_back(xm_sine_sample(256, 8, true));
  m.instruments.push_back(ins);
  return m;
}

void xm_save(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!f) throw std::runtime_error("cannot write " + path);
}
