/*
 * Checks where a capture places the show's 320x200 picture in its frame and which colours it draws
 * there. Settings go through capture_geometry_for(), and the resulting geometry sizes both the
 * capture_picture and the AVFrame it draws into. The tests then read the frame's bytes back,
 * picture and bars alike. Each frame is freed and each picture closed before the next is opened.
 */
#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
}

#include <cstdint>
#include <string>
#include <vector>

#include "host/capture/capture_picture.h"

namespace {

struct geometry_case {
  // The cases fill want by position: the frame's width and height, the picture's x, y, w and h
  // within it, then the sample aspect ratio.
  capture_settings settings;
  capture_geometry want;
};

capture_settings sized(int w, int h) {
  capture_settings s;
  s.width = w;
  s.height = h;
  return s;
}

capture_settings native() {
  capture_settings s;
  // Unscaled pixels need a 5:6 sample aspect to be shown at 4:3: 320 * 5 / 6 = 266.7 to 200.
  s.native = true;
  return s;
}

TEST(CapturePicture, TheGeometryKeepsFourByThreeBetweenEvenBlackBars) {
  // The largest 4:3 picture that fits is centred, its offset rounded down to even. At 1366x768 the
  // picture is 1024 wide and leaves 342 columns; half is 171, so it starts at 170 and the right
  // bar gets 172.
  const geometry_case cases[] = {
      {capture_settings{}, {1600, 1200, 0, 0, 1600, 1200, 1, 1}},
      {native(), {320, 200, 0, 0, 320, 200, 5, 6}},
      {sized(2000, 1200), {2000, 1200, 200, 0, 1600, 1200, 1, 1}},
      {sized(1920, 1080), {1920, 1080, 240, 0, 1440, 1080, 1, 1}},
      {sized(1280, 1024), {1280, 1024, 0, 32, 1280, 960, 1, 1}},
      // Bars of an odd width start one column early so 4:2:0 chroma lines up.
      {sized(1366, 768), {1366, 768, 170, 0, 1024, 768, 1, 1}},
      {sized(1000, 1000), {1000, 1000, 0, 124, 1000, 750, 1, 1}},
  };
  for (const geometry_case& c : cases) {
    const capture_geometry g = capture_geometry_for(c.settings);
    SCOPED_TRACE(std::to_string(c.want.width) + "x" + std::to_string(c.want.height));
    EXPECT_EQ(g.width, c.want.width);
    EXPECT_EQ(g.height, c.want.height);
    EXPECT_EQ(g.x, c.want.x);
    EXPECT_EQ(g.y, c.want.y);
    EXPECT_EQ(g.w, c.want.w);
    EXPECT_EQ(g.h, c.want.h);
    EXPECT_EQ(g.sar_num, c.want.sar_num);
    EXPECT_EQ(g.sar_den, c.want.sar_den);
  }
}

// A scan-out where neighbouring pixels differ, with a palette of 8-bit
// values as the display makes them from 6-bit ones.
struct fixture_scan {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(64000);
  std::vector<uint8_t> palette = std::vector<uint8_t>(768);
  // Indices step by 7 across and 13 down, modulo 256, so a picture shifted by one pixel does not
  // match. Since 37 is odd, any 64 successive palette bytes go through all the 6-bit values.
  fixture_scan() {
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < 320; ++x)
        pixels[static_cast<size_t>(y * 320 + x)] = static_cast<uint8_t>(x * 7 + y * 13);
    for (int i = 0; i < 768; ++i) {
      const int v = (i * 37 + 11) % 64;
      palette[static_cast<size_t>(i)] = static_cast<uint8_t>((v << 2) | (v >> 4));
    }
  }
};

AVFrame* frame_for(const capture_geometry& g, AVPixelFormat format) {
  AVFrame* f = av_frame_alloc();
  // Format and size must be set before av_frame_get_buffer(), which lays out the planes from them.
  // Rows may be padded, so readers step by linesize rather than by width. The caller frees the
  // frame.
  f->format = format;
  f->width = g.width;
  f->height = g.height;
  av_frame_get_buffer(f, 0);
  return f;
}

TEST(CapturePicture, RgbFramesAreTheExactPaletteColoursInWholeBlocks) {
  const fixture_scan scan;
  // The same picture as a blend hands it over: already looked up.
  std::vector<uint8_t> looked_up(64000 * 3);
  for (size_t i = 0; i < 64000; ++i)
    for (size_t c = 0; c < 3; ++c) looked_up[3 * i + c] = scan.palette[3 * scan.pixels[i] + c];
  // Sizes where every source pixel becomes a block of whole pixels.
  const capture_settings sizes[] = {capture_settings{}, native(), sized(2000, 1200),
                                    sized(1600, 1600)};
  for (const capture_settings& s : sizes)
    for (const bool blended : {false, true}) {
      const capture_geometry g = capture_geometry_for(s);
      SCOPED_TRACE(std::to_string(g.width) + "x" + std::to_string(g.height) +
                   (blended ? " blended" : ""));
      capture_picture p;
      std::string error;
      ASSERT_TRUE(capture_picture_open(&p, g, AV_PIX_FMT_BGR0, &error)) << error;
      AVFrame* f = frame_for(g, AV_PIX_FMT_BGR0);
      if (blended)
        capture_picture_draw_rgb(&p, looked_up.data(), f);
      else
        capture_picture_draw(&p, scan.pixels.data(), scan.palette.data(), f);
      // At 1600x1200 a source pixel is a block 5 wide and 6 high.
      const int bx = g.w / 320, by = g.h / 200;
      int wrong = 0;
      for (int y = 0; y < g.height; ++y) {
        for (int x = 0; x < g.width; ++x) {
          uint8_t want[3] = {0, 0, 0};
          if (x >= g.x && x < g.x + g.w && y >= g.y && y < g.y + g.h) {
            // The division by the block height comes before the multiplication by 320, so all rows
            // of a block read the same source row. With 5x6 blocks and no bars, frame pixel (7,
            // 13) is column 1 of row 2, index 641.
            const uint8_t index =
                scan.pixels[static_cast<size_t>((y - g.y) / by * 320 + (x - g.x) / bx)];
            for (int c = 0; c < 3; ++c) want[c] = scan.palette[static_cast<size_t>(3 * index + c)];
          }
          const uint8_t* got = f->data[0] + static_cast<ptrdiff_t>(y) * f->linesize[0] + 4 * x;
          // BGR0 stores blue first, so byte 2 is compared with the palette's red; the fourth byte
          // is not checked.
          if (got[2] != want[0] || got[1] != want[1] || got[0] != want[2]) ++wrong;
        }
      }
      EXPECT_EQ(wrong, 0);
      av_frame_free(&f);
      capture_picture_close(&p);
    }
}

TEST(CapturePicture, YuvFramesAreLimitedRangeBt709WithBlackBars) {
  fixture_scan scan;
  // All pixels colour 1, pure DAC red (63, 0, 0) = 8-bit (255, 0, 0).
  std::fill(scan.pixels.begin(), scan.pixels.end(), 1);
  scan.palette[3] = 255;
  scan.palette[4] = scan.palette[5] = 0;
  const capture_geometry g = capture_geometry_for(sized(1920, 1080));
  capture_picture p;
  std::string error;
  ASSERT_TRUE(capture_picture_open(&p, g, AV_PIX_FMT_YUV420P, &error)) << error;
  AVFrame* f = frame_for(g, AV_PIX_FMT_YUV420P);
  capture_picture_draw(&p, scan.pixels.data(), scan.palette.data(), f);
  // Planes 1 and 2 are halved both ways in 4:2:0, so chroma (480, 270) belongs to luma (960, 540).
  auto at = [&](int plane, int x, int y) {
    return static_cast<int>(f->data[plane][y * f->linesize[plane] + x]);
  };
  // BT.709 red: Y = 16 + 219 x 0.2126, Cb = 128 - 224 x 0.1146, Cr = 128 + 224 x 0.5.
  EXPECT_NEAR(at(0, 960, 540), 63, 1);
  EXPECT_NEAR(at(1, 480, 270), 102, 1);
  EXPECT_NEAR(at(2, 480, 270), 240, 1);
  // The picture covers columns 240 to 1679, so these are the outermost and innermost columns of
  // both bars. As 240 and 1680 are even, no chroma sample straddles an edge, and the bars must be
  // exactly black.
  for (int x : {0, 239, 1680, 1919}) {
    EXPECT_EQ(at(0, x, 540), 16) << x;
    EXPECT_EQ(at(1, x / 2, 270), 128) << x;
    EXPECT_EQ(at(2, x / 2, 270), 128) << x;
  }
  EXPECT_NEAR(at(0, 240, 540), 63, 1);
  EXPECT_NEAR(at(0, 1679, 540), 63, 1);
  av_frame_free(&f);
  capture_picture_close(&p);
}

}  // namespace
