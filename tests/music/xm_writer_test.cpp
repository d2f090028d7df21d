#include "tools/music/xm_writer.h"

#include <gtest/gtest.h>
#include <libopenmpt/libopenmpt.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "tests/music/xmp_loader.h"
#include "tools/music/xm_render.h"

namespace {

TEST(XmWriter, MinimalModuleLoadsAndPlaysInBothPlayers) {
  const XmModule m = xm_minimal_module();
  const std::vector<uint8_t> bytes = xm_write(m);

  const XmRendering r = xm_render(bytes, 1.0);
  ASSERT_TRUE(r.loaded);
  for (const std::string& line : r.log) ADD_FAILURE() << "libopenmpt: " << line;
  EXPECT_EQ(r.channels, 1);
  EXPECT_DOUBLE_EQ(r.duration_seconds, 4 * 0.12);  // four rows at speed 6, 125 BPM
  EXPECT_GT(xm_level(r.stereo, 0, 4800).peak, 0.05);

  const XmpModuleFacts x = xmp_facts(bytes);
  ASSERT_EQ(x.load_result, 0);
  EXPECT_EQ(x.channels, 1);
  EXPECT_EQ(x.instruments, 1);
  EXPECT_EQ(x.duration_ms, 480);
  // The delta-coded sample comes back as the values that went in.
  EXPECT_EQ(x.first_sample, m.instruments[0].samples[0].data);
}

TEST(XmWriter, EightBitSampleRoundTripsThroughDeltaCoding) {
  XmModule m = xm_minimal_module();
  // Extremes and sign changes make every delta wrap at least once.
  m.instruments[0].samples[0] = XmSample{};
  m.instruments[0].samples[0].sixteen_bit = false;
  m.instruments[0].samples[0].data = {0, 127, -128, 127, -1, 1, -128, 0};
  const std::vector<uint8_t> bytes = xm_write(m);
  const std::vector<uint8_t> tail(bytes.end() - 8, bytes.end());
  EXPECT_EQ(tail, (std::vector<uint8_t>{0x00, 0x7F, 0x01, 0xFF, 0x80, 0x02, 0x7F, 0x80}));
  EXPECT_EQ(xmp_facts(bytes).load_result, 0);
}

// Cells with every mix of fields, read back through libopenmpt's pattern
// display (which names XM's C-4 "C-5" and shows volumes in hex).
TEST(XmWriter, PackedCellsReadBackFieldByField) {
  XmModule m = xm_minimal_module();
  m.channels = 2;
  XmPattern p = xm_empty_pattern(6, 2);
  xm_cell(p, 2, 0, 0) = XmCell{xm_note(4, 0), 1, xm_volume(48), 0, 0};
  xm_cell(p, 2, 0, 1) = XmCell{xm_note(5, 9), 1, xm_volume(64), 0x08, 0x40};  // stored whole
  xm_cell(p, 2, 1, 0) = XmCell{0, 0, 0, 0, 0x37};  // arpeggio: effect 0 with a parameter
  xm_cell(p, 2, 2, 1) = XmCell{0, 1, 0, 0, 0};
  xm_cell(p, 2, 3, 0).note = xm_key_off;
  xm_cell(p, 2, 4, 1) = XmCell{0, 0, xm_volume(10), 0x0C, 0x20};
  xm_cell(p, 2, 5, 0).note = xm_note(7, 11);
  m.patterns = {p};
  const std::vector<uint8_t> bytes = xm_write(m);

  openmpt_module* mod = openmpt_module_create_from_memory2(
      bytes.data(), bytes.size(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(mod, nullptr);
  const char* expected[6][2] = {
      {"C-5 01v30 ...", "A-6 01v40 840"}, {"... .. .. 037", "... .. .. ..."},
      {"... .. .. ...", "... 01 .. ..."}, {"=== .. .. ...", "... .. .. ..."},
      {"... .. .. ...", "... ..v0A C20"}, {"B-8 .. .. ...", "... .. .. ..."},
  };
  for (int row = 0; row < 6; ++row)
    for (int ch = 0; ch < 2; ++ch) {
      const char* text = openmpt_module_format_pattern_row_channel(mod, 0, row, ch, 0, 1);
      EXPECT_EQ(std::string(text), expected[row][ch]) << "row " << row << " channel " << ch;
      openmpt_free_string(text);
    }
  openmpt_module_destroy(mod);
}

TEST(XmWriter, RefusesModulesTheFormatCannotHold) {
  const std::vector<std::pair<const char*, std::function<void(XmModule&)>>> cases = {
      {"33 channels", [](XmModule& m) { m.channels = 33; }},
      {"order names a missing pattern",
       [](XmModule& m) {
         m.order = {0, 1};
       }},
      {"restart past the order", [](XmModule& m) { m.restart = 1; }},
      {"cells not rows x channels", [](XmModule& m) { m.patterns[0].cells.pop_back(); }},
      {"note past key-off", [](XmModule& m) { m.patterns[0].cells[0].note = 98; }},
      {"loop past the sample's end",
       [](XmModule& m) { m.instruments[0].samples[0].loop_start = 1; }},
      {"8-bit value out of range",
       [](XmModule& m) {
         m.instruments[0].samples[0].sixteen_bit = false;
         m.instruments[0].samples[0].data = {0, 200};
         m.instruments[0].samples[0].loop = XmLoop::none;
       }},
      {"envelope ticks falling",
       [](XmModule& m) {
         m.instruments[0].volume_envelope = {{{0, 64}, {10, 32}, {5, 0}}};
       }},
      {"sustain past the envelope",
       [](XmModule& m) {
         m.instruments[0].volume_envelope = {{{0, 64}, {10, 32}}, 2};
       }},
      {"name too long", [](XmModule& m) { m.name = std::string(21, 'x'); }},
  };
  for (const auto& [what, breakit] : cases) {
    XmModule m = xm_minimal_module();
    breakit(m);
    EXPECT_THROW(xm_write(m), std::invalid_argument) << what;
  }
}

}  // namespace
