#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "host/window/sharp_scale.h"
#include "tests/host/noise_picture.h"

namespace {

constexpr int src_w = 320, src_h = 200;

// A source picture whose every pixel is different.
std::vector<uint32_t> source() {
  std::vector<uint32_t> src(src_w * src_h);
  for (int y = 0; y < src_h; ++y)
    for (int x = 0; x < src_w; ++x)
      src[y * src_w + x] = 0xFF000000u | uint32_t(x) << 8 | uint32_t(y);
  return src;
}

// The rule in sharp_scale.h for one direction: destination pixel i of n,
// from m source pixels, shows source pixel a blended with b by f/256.
struct tap {
  int a, b, f;
};

tap sample(int i, int m, int n) {
  const int64_t factor = std::max(1, n / m);
  const int64_t cells = m * factor;
  // The destination pixel's centre, less half a cell: from cell centres.
  const int64_t u = std::max<int64_t>(0, (2 * int64_t(i) + 1) * cells * 256 / (2 * n) - 128);
  const int64_t cell = u / 256;
  const int64_t next = std::min(cell + 1, cells - 1);
  return {int(cell / factor), int(next / factor), int(u % 256)};
}

uint32_t mix(uint32_t a, uint32_t b, int f) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t ca = a >> shift & 0xFF, cb = b >> shift & 0xFF;
    out |= (ca * uint32_t(256 - f) + cb * uint32_t(f)) / 256 << shift;
  }
  return out;
}

// The whole w x h picture as the rule has it: rows blended, then columns.
std::vector<uint32_t> reference(const std::vector<uint32_t>& src, int w, int h) {
  std::vector<uint32_t> out(static_cast<size_t>(w) * h);
  std::vector<tap> columns;
  for (int x = 0; x < w; ++x) columns.push_back(sample(x, src_w, w));
  for (int y = 0; y < h; ++y) {
    const tap r = sample(y, src_h, h);
    for (int x = 0; x < w; ++x) {
      const tap& c = columns[static_cast<size_t>(x)];
      const auto at = [&](int col) {
        return mix(src[r.a * src_w + col], src[r.b * src_w + col], r.f);
      };
      out[static_cast<size_t>(y) * w + x] = mix(at(c.a), at(c.b), c.f);
    }
  }
  return out;
}

// A destination inside a larger buffer: a row pitch wider than the picture
// and a first pixel off the 16-byte alignment, with a guard value around
// it that the scaler must not touch.
struct surface {
  static constexpr uint32_t guard = 0x12345678u;
  int w, h, pitch;
  std::vector<uint32_t> memory;

  surface(int width, int height)
      : w(width),
        h(height),
        pitch(width + 5),
        memory(static_cast<size_t>(pitch) * (height + 2) + 1, guard) {}
  // Pixel (x, y) is at (y + 1) * pitch + 1 + x.
  uint32_t* origin() { return memory.data() + pitch + 1; }
  uint32_t at(int x, int y) const { return memory[static_cast<size_t>(y + 1) * pitch + 1 + x]; }
  bool margins_untouched() const {
    for (size_t i = 0; i < memory.size(); ++i) {
      const size_t row = (i - 1) / pitch, column = (i - 1) % pitch;
      const bool inside =
          i > 0 && row >= 1 && row <= static_cast<size_t>(h) && column < static_cast<size_t>(w);
      if (!inside && memory[i] != guard) return false;
    }
    return true;
  }
};

struct size_case {
  int w, h;
  const char* what;
};

// Every way a width is widened (the whole factors with a path of their
// own, a whole factor without one, fractional steps with short and long
// runs), rows likewise, down to a single pixel.
const size_case sizes[] = {
    {320, 200, "1x"},
    {640, 400, "2x"},
    {960, 600, "3x"},
    {1280, 800, "4x"},
    {1600, 1000, "5x"},
    {1920, 1200, "6x"},
    {2240, 1400, "7x: whole, without a path of its own"},
    {2720, 1800, "8.5x across, 9x down: long runs"},
    {640, 480, "2x across, 2.4x down"},
    {960, 720, "3x across, 3.6x down"},
    {1440, 1080, "4.5x across, 5.4x down"},
    {1024, 768, "fractional both ways"},
    {641, 401, "just over 2x"},
    {959, 599, "just under 3x"},
    {321, 201, "just over 1x"},
    {266, 200, "narrower than the picture"},
    {319, 199, "smaller than the picture"},
    {3, 2, "tiny"},
    {2, 1, "tiny"},
    {1, 2, "tiny"},
    {1, 1, "one pixel"},
};

// The source rectangles a redraw is asked for.
const pixel_rect changes[] = {
    {0, 0, 1, 1},
    {319, 199, 1, 1},
    {150, 90, 20, 10},
    {0, 100, 320, 1},
};

TEST(SharpScale, EverySizeFollowsTheRule) {
  const std::vector<uint32_t> src = noise_picture(12345);
  for (const size_case& c : sizes) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " (" << c.what << ")");
    sharp_scaler s;
    s.resize(c.w, c.h);
    surface out(c.w, c.h);
    const pixel_rect drawn = s.draw(src.data(), out.origin(), out.pitch, {0, 0, src_w, src_h});
    EXPECT_EQ(drawn.x, 0);
    EXPECT_EQ(drawn.y, 0);
    EXPECT_EQ(drawn.w, c.w);
    EXPECT_EQ(drawn.h, c.h);
    const std::vector<uint32_t> want = reference(src, c.w, c.h);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x) ASSERT_EQ(out.at(x, y), want[y * c.w + x]) << x << "," << y;
    ASSERT_TRUE(out.margins_untouched());
    // Whole factors both ways are plain blocks of each source pixel.
    if (c.w % src_w == 0 && c.h % src_h == 0) {
      const int across = c.w / src_w, down = c.h / src_h;
      for (int y = 0; y < c.h; ++y)
        for (int x = 0; x < c.w; ++x)
          ASSERT_EQ(out.at(x, y), src[y / down * src_w + x / across]) << x << "," << y;
    }
  }
}

TEST(SharpScale, ARedrawCoversEveryPixelTheChangeReachesAndNoOther) {
  const std::vector<uint32_t> before = noise_picture(777);
  for (const size_case& c : sizes) {
    sharp_scaler s;
    s.resize(c.w, c.h);
    const std::vector<uint32_t> was = reference(before, c.w, c.h);
    for (const pixel_rect& change : changes) {
      SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << ", source " << change.x << ","
                                      << change.y << " " << change.w << "x" << change.h);
      std::vector<uint32_t> after = before;
      for (int y = change.y; y < change.y + change.h; ++y)
        for (int x = change.x; x < change.x + change.w; ++x) after[y * src_w + x] ^= 0x5A5A5A5Au;
      surface out(c.w, c.h);
      const pixel_rect drawn = s.draw(after.data(), out.origin(), out.pitch, change);
      ASSERT_TRUE(out.margins_untouched());
      const std::vector<uint32_t> now = reference(after, c.w, c.h);
      for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
          const bool inside =
              x >= drawn.x && x < drawn.x + drawn.w && y >= drawn.y && y < drawn.y + drawn.h;
          const size_t i = static_cast<size_t>(y) * c.w + x;
          if (inside) {
            ASSERT_EQ(out.at(x, y), now[i]) << x << "," << y;
          } else {
            ASSERT_EQ(out.at(x, y), surface::guard) << x << "," << y;
            ASSERT_EQ(now[i], was[i]) << "left out: " << x << "," << y;
          }
        }
      }
    }
  }
}

TEST(SharpScale, AFractionalStepBlendsOnlyAtTheBordersBetweenSourcePixels) {
  // 720 rows from 200: blocks of 3, stretched by 1.2. Source rows alternate
  // dark and bright in one channel and count up in another, so a mixed row
  // shows as a value between the two.
  std::vector<uint32_t> src(src_w * src_h);
  for (int y = 0; y < src_h; ++y)
    for (int x = 0; x < src_w; ++x) src[y * src_w + x] = uint32_t(y) << 16 | (y % 2 ? 0xFFu : 0u);
  sharp_scaler s;
  s.resize(960, 720);
  std::vector<uint32_t> dst(960 * 720);
  s.draw(src.data(), dst.data(), 960, {0, 0, src_w, src_h});
  int mixed = 0, run = 0, previous_row = 0;
  for (int y = 0; y < 720; ++y) {
    const uint32_t p = dst[y * 960 + 15];
    const int row = static_cast<int>(p >> 16 & 0xFF);
    ASSERT_GE(row, previous_row) << y;
    ASSERT_LE(row, previous_row + 1) << y;
    previous_row = row;
    const uint32_t level = p & 0xFF;
    if (level != 0 && level != 0xFF) {
      ++mixed;
      // A border is one blown-up row wide: 1.2 destination rows.
      ASSERT_LE(++run, 2) << y;
    } else {
      ASSERT_EQ(p, src[row * src_w]) << y;
      run = 0;
    }
  }
  EXPECT_EQ(previous_row, 199);
  EXPECT_GT(mixed, 199);
  EXPECT_LE(mixed, 2 * 199);
}

TEST(SharpScale, OnlyTheChangedPartIsRedrawn) {
  const auto src = source();
  sharp_scaler s;
  s.resize(640, 400);
  std::vector<uint32_t> dst(640 * 400, 7);
  const pixel_rect drawn = s.draw(src.data(), dst.data(), 640, {10, 20, 5, 2});
  EXPECT_EQ(drawn.x, 20);
  EXPECT_EQ(drawn.y, 40);
  EXPECT_EQ(drawn.w, 10);
  EXPECT_EQ(drawn.h, 4);
  for (int y = 0; y < 400; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool inside = x >= 20 && x < 30 && y >= 40 && y < 44;
      ASSERT_EQ(dst[y * 640 + x], inside ? src[(y / 2) * src_w + x / 2] : 7u) << x << "," << y;
    }
  }
  EXPECT_EQ(s.draw(src.data(), dst.data(), 640, {}).w, 0);
}

// The groups of source pixels a redraw by groups is asked for: one group
// at each corner, several runs in one row, a run to a row's end, rows far
// apart, and all of them.
struct groups_case {
  const char* what;
  change_map map;
};

std::vector<groups_case> group_cases() {
  std::vector<groups_case> cases;
  const auto add = [&](const char* what, std::initializer_list<std::pair<int, uint64_t>> rows) {
    groups_case c{what, {}};
    for (const auto& [y, bits] : rows) c.map.rows[y] = bits;
    cases.push_back(c);
  };
  const uint64_t last = uint64_t{1} << (change_groups - 1);
  add("top left group", {{0, 1}});
  add("bottom right group", {{199, last}});
  add("runs in one row", {{100, 0b1110'0000'0110'0001}});
  add("a run to the row's end", {{57, last | last >> 1 | last >> 2}});
  add("rows far apart", {{3, 1u << 9}, {4, 1u << 9}, {150, 1u << 30}});
  groups_case all{"everything", {}};
  change_map_all(&all.map);
  cases.push_back(all);
  return cases;
}

// A redraw by groups covers every destination pixel that shows a source
// pixel of a changed group, with the rule's values, and leaves every
// other one untouched: the picture it leaves is the one drawn whole from
// the new source.
TEST(SharpScale, ARedrawByGroupsCoversEveryPixelTheChangedGroupsReach) {
  const std::vector<uint32_t> before = noise_picture(4242);
  for (const size_case& c : sizes) {
    sharp_scaler s;
    s.resize(c.w, c.h);
    const std::vector<uint32_t> was = reference(before, c.w, c.h);
    for (const groups_case& g : group_cases()) {
      SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << ", " << g.what);
      std::vector<uint32_t> after = before;
      for (int y = 0; y < src_h; ++y)
        for (int x = 0; x < src_w; ++x)
          if (g.map.rows[y] >> (x / change_group_width) & 1) after[y * src_w + x] ^= 0x00A5A5A5u;
      surface out(c.w, c.h);
      const pixel_rect drawn = s.draw_groups(after.data(), out.origin(), out.pitch, g.map);
      ASSERT_TRUE(out.margins_untouched());
      const std::vector<uint32_t> now = reference(after, c.w, c.h);
      for (int y = 0; y < c.h; ++y) {
        for (int x = 0; x < c.w; ++x) {
          const size_t i = static_cast<size_t>(y) * c.w + x;
          if (out.at(x, y) == surface::guard) {
            ASSERT_EQ(now[i], was[i]) << "left out: " << x << "," << y;
          } else {
            ASSERT_EQ(out.at(x, y), now[i]) << x << "," << y;
            ASSERT_TRUE(x >= drawn.x && x < drawn.x + drawn.w && y >= drawn.y &&
                        y < drawn.y + drawn.h)
                << "outside the rectangle returned: " << x << "," << y;
          }
        }
      }
    }
  }
}

TEST(SharpScale, ARedrawByGroupsOfNothingDrawsNothing) {
  const auto src = source();
  sharp_scaler s;
  s.resize(960, 720);
  surface out(960, 720);
  EXPECT_EQ(s.draw_groups(src.data(), out.origin(), out.pitch, change_map{}).w, 0);
  EXPECT_TRUE(out.margins_untouched());
  EXPECT_EQ(out.at(0, 0), surface::guard);
}

// A run of pictures as a window shows them, each redrawn only in the
// groups that changed since the one before (a moving block, a row of
// dots, a new frame in one corner), leaves after each the picture a whole
// redraw of it shows.
TEST(SharpScale, PicturesRedrawnByGroupsShowWhatWholeRedrawsShow) {
  for (const size_case& c : {size_case{960, 720, "3x, 3.6x"}, size_case{1024, 768, "fractional"},
                             size_case{640, 400, "2x"}}) {
    SCOPED_TRACE(c.what);
    sharp_scaler s;
    s.resize(c.w, c.h);
    std::vector<uint32_t> picture = noise_picture(99), shown(static_cast<size_t>(c.w) * c.h);
    std::vector<uint32_t> whole(shown.size());
    s.draw(picture.data(), shown.data(), c.w, {0, 0, src_w, src_h});
    for (int frame = 0; frame < 12; ++frame) {
      std::vector<uint32_t> next = picture;
      const std::vector<uint32_t> fresh = noise_picture(1000 + frame);
      for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 45; ++x) next[(frame * 13 + y) * src_w + frame * 21 + x] = fresh[y * 45 + x];
      for (int x = frame; x < src_w; x += 37) next[(199 - frame) * src_w + x] ^= 1;
      if (frame % 4 == 3) next[0] = ~next[0];
      change_map groups;
      for (int y = 0; y < src_h; ++y)
        for (int x = 0; x < src_w; ++x)
          if (next[y * src_w + x] != picture[y * src_w + x])
            groups.rows[y] |= uint64_t{1} << (x / change_group_width);
      s.draw_groups(next.data(), shown.data(), c.w, groups);
      s.draw(next.data(), whole.data(), c.w, {0, 0, src_w, src_h});
      ASSERT_EQ(shown, whole) << "frame " << frame;
      picture = next;
    }
  }
}

}  // namespace
