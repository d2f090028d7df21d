#pragma once
// Writes FastTracker 2 Extended Modules (version 0x0104) from plain records.
// The tune generator uses it for the show's music; tests use it to make small
// fixture modules of their own.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Cell values as the pattern data stores them.
inline constexpr uint8_t xm_no_note = 0;
inline constexpr uint8_t xm_key_off = 97;
// Note numbers: 1 is C-0, 49 is C-4, 96 is B-7.
constexpr uint8_t xm_note(int octave, int semitone) {
  return static_cast<uint8_t>(1 + octave * 12 + semitone);
}
// Volume column "set volume" for 0..64.
constexpr uint8_t xm_volume(int v) { return static_cast<uint8_t>(0x10 + v); }

struct XmCell {
  uint8_t note = xm_no_note;
  uint8_t instrument = 0;  // 1-based; 0 keeps the channel's instrument
  uint8_t volume = 0;      // volume column byte; 0 is empty
  uint8_t effect = 0;
  uint8_t param = 0;
};

struct XmPattern {
  uint16_t rows = 64;         // 1..256
  std::vector<XmCell> cells;  // rows x channels, row by row
};

struct XmEnvelopePoint {
  uint16_t tick = 0;
  uint16_t value = 0;  // 0..64 for volume, 0..64 around 32 for panning
};

struct XmEnvelope {
  std::vector<XmEnvelopePoint> points;  // empty: envelope off; at most 12
  int sustain = -1;                     // point index, -1 for none
  int loop_start = -1;                  // point indices, -1 for no loop
  int loop_end = -1;
};

enum class XmLoop : uint8_t { none = 0, forward = 1, ping_pong = 2 };

struct XmSample {
  std::string name;
  bool sixteen_bit = true;
  std::vector<int16_t> data;  // signed sample values; -128..127 when 8-bit
  XmLoop loop = XmLoop::none;
  uint32_t loop_start = 0;   // in sample frames
  uint32_t loop_length = 0;  // in sample frames
  uint8_t volume = 64;       // 0..64
  int8_t finetune = 0;       // 1/128 semitone
  uint8_t panning = 128;     // 0 left .. 255 right
  int8_t relative_note = 0;  // semitones; 0 plays C-4 at 8363 Hz
};

struct XmInstrument {
  std::string name;
  std::vector<XmSample> samples;     // at most 16
  std::array<uint8_t, 96> keymap{};  // sample index for each note
  XmEnvelope volume_envelope;
  XmEnvelope panning_envelope;
  uint8_t vibrato_type = 0;  // 0 sine, 1 square, 2 ramp down, 3 ramp up
  uint8_t vibrato_sweep = 0;
  uint8_t vibrato_depth = 0;
  uint8_t vibrato_rate = 0;
  uint16_t fadeout = 0;  // 0..0xFFF
};

struct XmModule {
  std::string name;
  std::string tracker = "Kelvar xmgen";
  uint16_t channels = 8;  // 1..32
  bool linear_frequencies = true;
  uint16_t speed = 6;  // ticks per row
  uint16_t bpm = 125;
  uint16_t restart = 0;        // order index the song loops back to
  std::vector<uint8_t> order;  // pattern numbers, 1..256 entries
  std::vector<XmPattern> patterns;
  std::vector<XmInstrument> instruments;  // at most 128
};

// A pattern of `rows` empty rows for `channels` channels.
XmPattern xm_empty_pattern(uint16_t rows, uint16_t channels);
XmCell& xm_cell(XmPattern& pattern, uint16_t channels, int row, int channel);

// The file's bytes. Throws std::invalid_argument when the module breaks a
// limit of the format (counts, lengths, loops, order entries).
std::vector<uint8_t> xm_write(const XmModule& module);

// A short looped sine wave of `frames` frames, `cycles` periods long.
XmSample xm_sine_sample(uint32_t frames, uint32_t cycles, bool sixteen_bit);

// The smallest useful module: one channel, one instrument with one short
// looped sample, one pattern of four rows that plays C-4, then a key-off.
XmModule xm_minimal_module();

// Writes bytes to a file; throws std::runtime_error when that fails.
void xm_save(const std::string& path, const std::vector<uint8_t>& bytes);
