#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "framework/demo.h"
#include "framework/vga.h"
#include "tests/framework/machine.h"
#include "tunnel/colours.h"
#include "tunnel/tunnel.h"

namespace {

class Side : public ::testing::Test {
 protected:
  void SetUp() override { start_show_machine(); }
  void TearDown() override { tear_down_show(); }
};

TEST_F(Side, ThePanelFillsTheRightBandAndThePaletteHasItsThreeRanges) {
  std::memset(tscr, 5, vga_bytes);
  drawside();
  const SCI& side = SIDE();
  ASSERT_EQ(side.x, 64);
  ASSERT_EQ(side.y, 200);
  for (int row = 0; row < 200; ++row) {
    for (int col = 0; col < 320; ++col) {
      const uint8_t want =
          col < 256 ? 5 : static_cast<uint8_t>(side.data[row * 64 + col - 256] + panel_first);
      ASSERT_EQ(tscr[row * 320 + col], want) << col << "," << row;
    }
  }
  for (int i = 0; i <= texture_last; ++i) {
    const uint8_t* entry = TUNNLE + texture_colour_map_at + 3 * i;
    ASSERT_EQ(PALETTE[i].r, entry[0]);
    ASSERT_EQ(PALETTE[i].g, entry[1]);
    ASSERT_EQ(PALETTE[i].b, entry[2]);
    ASSERT_EQ(PALETTE[credit_offset + i].r, credit_tint(entry[0], credit_grey));
    ASSERT_EQ(PALETTE[credit_offset + i].b, credit_tint(entry[2], credit_grey));
  }
  for (int i = panel_first; i <= panel_last; ++i)
    ASSERT_EQ(PALETTE[i].g, side.pal[i - panel_first].g);
}

TEST_F(Side, BrightenedColours) {
  const color c = Brighten({24, 16, 16});
  EXPECT_EQ(c.r, 114);
  EXPECT_EQ(c.g, 110);
  EXPECT_EQ(c.b, 110);
  const color top = Brighten({207, 0, 255});
  EXPECT_EQ(top.r, 206);
  EXPECT_EQ(top.g, 102);
  EXPECT_EQ(top.b, 230);
}

TEST(TunnelColours, DimmedForTheScreen) {
  // The texture's colours to a sixth, a fifth in blue; the credits' to a
  // fifth, a sixth in blue; each rounded down.
  struct {
    color in, tunnel, credit;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {{5, 5, 5}, {0, 0, 1}, {1, 1, 0}},
      {{207, 188, 150}, {34, 31, 30}, {41, 37, 25}},
      {{255, 255, 255}, {42, 42, 51}, {51, 51, 42}},
  };
  auto rgb = [](color c) { return std::array<int, 3>{c.r, c.g, c.b}; };
  for (const auto& c : cases) {
    EXPECT_EQ(rgb(dimmed(c.in)), rgb(c.tunnel)) << "red " << int{c.in.r};
    EXPECT_EQ(rgb(credit_dimmed(c.in)), rgb(c.credit)) << "red " << int{c.in.r};
  }
}

// A 4x3 picture: lettering pixels of two different values, and non-zero
// pixels in the last row and the last column, which are never drawn.
std::vector<uint8_t> small_picture() {
  std::vector<uint8_t> bytes(sci_header_bytes + 12, 0);
  std::memcpy(bytes.data(), "RIX3", 4);
  bytes[4] = 4;
  bytes[6] = 3;
  bytes[8] = 0xAF;
  const uint8_t pixels[12] = {1, 0, 200, 9, 0, 200, 0, 9, 9, 9, 9, 9};
  std::memcpy(bytes.data() + sci_header_bytes, pixels, 12);
  return bytes;
}

TEST_F(Side, AddPicMovesCoveredPixelsUpBy128AndTwiceRestoresThem) {
  const std::vector<uint8_t> bytes = small_picture();
  const SCI pic = SCI_from(bytes.data(), bytes.size());
  for (int i = 0; i < vga_bytes; ++i) tscr[i] = static_cast<uint8_t>(i % 200);
  std::vector<uint8_t> before(tscr, tscr + vga_bytes);

  AddPic(&pic, 10, 20);
  std::vector<uint8_t> want = before;
  for (int pos : {20 * 320 + 10, 20 * 320 + 12, 21 * 320 + 11})
    want[pos] = static_cast<uint8_t>(want[pos] + 128);
  EXPECT_EQ(std::vector<uint8_t>(tscr, tscr + vga_bytes), want);

  AddPic(&pic, 10, 20);
  EXPECT_EQ(std::vector<uint8_t>(tscr, tscr + vga_bytes), before);
}

TEST_F(Side, APictureTooShortForItsSizeDrawsNothing) {
  std::vector<uint8_t> bytes = small_picture();
  bytes.resize(sci_header_bytes + 5);
  const SCI pic = SCI_from(bytes.data(), bytes.size());
  EXPECT_EQ(pic.x, 0);
  EXPECT_EQ(SCI_from(bytes.data(), 100).x, 0);
}

TEST_F(Side, EveryCreditIsA200By70TwoColourPicture) {
  for (int n = 1; n <= 10; ++n) {
    const SCI& pic = CREDIT(n);
    ASSERT_EQ(pic.x, 200) << n;
    ASSERT_EQ(pic.y, 70) << n;
    int lettering = 0;
    for (int i = 0; i < 200 * 70; ++i) lettering += pic.data[i] != 0;
    EXPECT_GT(lettering, 500) << n;
  }
}

}  // namespace
