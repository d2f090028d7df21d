/*
 * Drives the emulated VGA through its ports, mode sets and frame buffer, and checks what ends up
 * in the DAC, in the scan-outs and on the clock. The fixture calls fresh_machine() before each
 * test. Colour tests select an entry, send red, green and blue in turn, then read the DAC directly
 * or through scanout_indexed(). The retrace test polls the status port and compares pc_now() with
 * exact dot counts.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "framework/pcclock.h"
#include "framework/scanout.h"
#include "framework/vga.h"
#include "tests/framework/machine.h"

namespace {

class Vga : public ::testing::Test {
 protected:
  void SetUp() override { fresh_machine(); }
};

TEST_F(Vga, OneIndexWriteIsFollowedBySeveralTriples) {
  outp(vga_port_dac_write_index, 10);
  // The index moves on after each third value, so nine values fill entries 10 to 12: the 5 is the
  // second value of the second triple, the green of entry 11.
  const uint8_t values[] = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  for (uint8_t v : values) outp(vga_port_dac_data, v);
  EXPECT_EQ(vga_dac()[10].r, 1);
  EXPECT_EQ(vga_dac()[10].b, 3);
  EXPECT_EQ(vga_dac()[11].g, 5);
  EXPECT_EQ(vga_dac()[12].r, 7);
  EXPECT_EQ(vga_dac()[12].b, 9);

  // Reading back follows the same auto-increment from its own index.
  outp(vga_port_dac_read_index, 11);
  uint8_t got[6];
  for (uint8_t& g : got) g = inp(vga_port_dac_data);
  const uint8_t want[] = {4, 5, 6, 7, 8, 9};
  EXPECT_EQ(0, std::memcmp(got, want, 6));
}

TEST_F(Vga, ComponentsKeepSixBitsAndTheIndexWrapsAfterEntry255) {
  outp(vga_port_dac_write_index, 255);
  // The upper bits are cut off, not clamped: 255 & 63 is 63, but 64 & 63 is 0.
  for (uint8_t v : {uint8_t{255}, uint8_t{64}, uint8_t{63}, uint8_t{1}, uint8_t{2}, uint8_t{3}})
    outp(vga_port_dac_data, v);
  EXPECT_EQ(vga_dac()[255].r, 63);
  EXPECT_EQ(vga_dac()[255].g, 0);
  EXPECT_EQ(vga_dac()[255].b, 63);
  EXPECT_EQ(vga_dac()[0].r, 1);
  EXPECT_EQ(vga_dac()[0].b, 3);
}

TEST_F(Vga, AColourChangeShowsOnPixelsAlreadyOnScreenAtTheNextScanOut) {
  vga_set_mode(vga_mode_320x200);
  vga_memory()[1234] = 7;
  static uint8_t pixels[vga_bytes], palette[768];

  outp(vga_port_dac_write_index, 7);
  for (uint8_t v : {uint8_t{63}, uint8_t{0}, uint8_t{0}}) outp(vga_port_dac_data, v);
  scanout_indexed(pixels, palette);
  EXPECT_EQ(pixels[1234], 7);
  // Entry 7 starts at byte 3 * 7 = 21, and 63 widens to 63 << 2 | 63 >> 4 = 255.
  EXPECT_EQ(palette[21], 255);
  EXPECT_EQ(palette[22], 0);

  // The index must be written again, because the triple before moved it on to entry 8.
  outp(vga_port_dac_write_index, 7);
  for (uint8_t v : {uint8_t{0}, uint8_t{32}, uint8_t{1}}) outp(vga_port_dac_data, v);
  scanout_indexed(pixels, palette);
  EXPECT_EQ(pixels[1234], 7);
  EXPECT_EQ(palette[21], 0);
  EXPECT_EQ(palette[22], 130);  // 32 << 2 | 32 >> 4
  EXPECT_EQ(palette[23], 4);
}

TEST_F(Vga, TextModeShowsBlackAndEveryModeSetClearsTheFrameBuffer) {
  vga_set_mode(vga_mode_320x200);
  // Nonzero pixels and a white entry 9 make sure that the black checked below is not just left
  // over.
  std::memset(vga_memory(), 9, vga_bytes);
  outp(vga_port_dac_write_index, 9);
  for (int i = 0; i < 3; ++i) outp(vga_port_dac_data, 63);
  vga_set_mode(vga_mode_text);
  static uint8_t pixels[vga_bytes], palette[768];
  scanout_indexed(pixels, palette);
  for (uint8_t p : pixels) ASSERT_EQ(p, 0);
  for (uint8_t c : palette) ASSERT_EQ(c, 0);
  vga_set_mode(vga_mode_320x200);
  for (int i = 0; i < vga_bytes; ++i) ASSERT_EQ(vga_memory()[i], 0);
}

// The picture part's wait: until the retrace bit is set, then until clear.
void wait_retrace() {
  // A caller already inside a retrace falls straight through this loop, so it waits only for the
  // current one to end.
  while (!(inp(vga_port_input_status) & vga_status_retrace)) {
  }
  while (inp(vga_port_input_status) & vga_status_retrace) {
  }
}

TEST_F(Vga, RetraceWaitReturnsAtTheEndOfTheCurrentOrNextRetrace) {
  const uint64_t F = pc_dots_per_refresh;
  struct {
    uint64_t start;
    uint64_t returns;
  } cases[] = {
      {0, F + pc_retrace_dots},                   // none before the first tick
      {10 * F + 5, 10 * F + pc_retrace_dots},     // inside: the current one
      {10 * F + 5000, 11 * F + pc_retrace_dots},  // outside: the next one
      {12 * F - 1, 12 * F + pc_retrace_dots},
  };
  for (const auto& c : cases) {
    pc_clock_start(true);
    pc_wait_until(c.start);
    wait_retrace();
    EXPECT_EQ(pc_now(), c.returns) << "from " << c.start;
  }
  // Back to back, each wait takes exactly one refresh period.
  wait_retrace();
  const uint64_t t = pc_now();
  wait_retrace();
  EXPECT_EQ(pc_now() - t, F);
}

// A refresh lasts 359200 dots of a 25175000 Hz clock: 25175000 / 359200 = 70.086 Hz.
static_assert(pc_refresh_millihertz == 70086, "the refresh rate is that of the VGA dot clock");

}  // namespace
