#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/demo.h"
#include "tests/framework/machine.h"
#include "tunnel/tunnel.h"

namespace {

class Side : public ::testing::Test {
 protected:
  void SetUp() override { start_show_machine(); }
  void TearDown() override { tear_down_show(); }
};

TEST_F(Side, ThePanelFillsTheRightBandAndThePaletteHasItsThreeRanges) {
  std::memset(tscr, 5, 64000);
  drawside();
  const SCI& side = SIDE();
  ASSERT_EQ(side.x, 64);
  ASSERT_EQ(side.y, 200);
  for (int row = 0; row < 200; ++row) {
    for (int col = 0; col < 320; ++col) {
      const uint8_t want = col < 256 ? 5 : static_cast<uint8_t>(side.data[row * 64 + col - 256] + 108);
      ASSERT_EQ(tscr[row * 320 + col], want) << col << "," << row;
    }
  }
  for (int i = 0; i <= 106; ++i) {
    const uint8_t* entry = TUNNLE + tunnle_colour_map + 3 * i;
    ASSERT_EQ(PALETTE[i].r, entry[0]);
    ASSERT_EQ(PALETTE[i].g, entry[1]);
    ASSERT_EQ(PALETTE[i].b, entry[2]);
    ASSERT_EQ(PALETTE[128 + i].r, (entry[0] + 205) / 2);
    ASSERT_EQ(PALETTE[128 + i].b, (entry[2] + 205) / 2);
  }
  for (int i = 108; i <= 126; ++i) ASSERT_EQ(PALETTE[i].g, side.pal[i - 108].g);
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

// A 4x3 picture: lettering pixels of two different values, and non-zero
// pixels in the last row and the last column, which are never drawn.
std::vector<uint8_t> small_picture() {
  std::vector<uint8_t> bytes(sci_header_bytes + 12, 0);
  std::memcpy(bytes.data(), "RIX3", 4);
  bytes[4] = 4;
  bytes[6] = 3;
  bytes[8] = 0xAF;
  const uint8_t pixels[12] = {1, 0, 200, 9,
                              0, 200, 0, 9,
                              9, 9, 9, 9};
  std::memcpy(bytes.data() + sci_header_bytes, pixels, 12);
  return bytes;
}

TEST_F(Side, AddPicMovesCoveredPixelsUpBy128AndTwiceRestoresThem) {
  const std::vector<uint8_t> bytes = small_picture();
  const SCI pic = SCI_from(bytes.data(), bytes.size());
  for (int i = 0; i < 64000; ++i) tscr[i] = static_cast<uint8_t>(i % 200);
  std::vector<uint8_t> before(tscr, tscr + 64000);

  AddPic(&pic, 10, 20);
  std::vector<uint8_t> want = before;
  for (int pos : {20 * 320 + 10, 20 * 320 + 12, 21 * 320 + 11})
    want[pos] = static_cast<uint8_t>(want[pos] + 128);
  EXPECT_EQ(std::vector<uint8_t>(tscr, tscr + 64000), want);

  AddPic(&pic, 10, 20);
  EXPECT_EQ(std::vector<uint8_t>(tscr, tscr + 64000), before);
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
