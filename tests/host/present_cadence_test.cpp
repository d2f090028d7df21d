// The cadence on a simulated display clock: for each display rate and way
// of presenting, how many display refreshes show each of the show's first
// 700 scan-outs (its first 10 s), the blend's shares at 60 Hz, and where
// auto slaves the show's clock.
#include "host/present_cadence.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

constexpr uint64_t ten_seconds_of_scanouts = 700;

// Times shown -> how many of the first 700 scan-outs are shown that many
// times. A blend shows a scan-out in every refresh that gives it a share.
std::map<int, int> times_shown(uint32_t hz, present_mode mode) {
  const present_cadence c = present_cadence_for(hz * 1000, mode);
  std::vector<int> shown(ten_seconds_of_scanouts + 1, 0);
  for (uint64_t j = 0; present_pick_at(c, j).scanout[0] <= ten_seconds_of_scanouts; ++j) {
    const present_pick p = present_pick_at(c, j);
    for (int i = 0; i < p.count; ++i)
      if (p.weight[i] && p.scanout[i] <= ten_seconds_of_scanouts) ++shown[p.scanout[i]];
  }
  std::map<int, int> counts;
  for (uint64_t k = 1; k <= ten_seconds_of_scanouts; ++k) ++counts[shown[k]];
  return counts;
}

TEST(PresentCadence, FramesShownPerRateAndMode) {
  using m = present_mode;
  struct row {
    uint32_t hz;
    present_mode mode;
    std::map<int, int> counts;
  };
  const std::vector<row> table = {
      {50, m::display, {{0, 200}, {1, 500}}},
      {50, m::blend, {{1, 201}, {2, 499}}},
      {50, m::automatic, {{0, 200}, {1, 500}}},
      {60, m::display, {{0, 100}, {1, 600}}},
      {60, m::blend, {{1, 101}, {2, 599}}},
      {60, m::automatic, {{0, 100}, {1, 600}}},
      {70, m::display, {{1, 700}}},
      {70, m::blend, {{1, 1}, {2, 699}}},
      {70, m::automatic, {{1, 700}}},
      {75, m::display, {{1, 650}, {2, 50}}},
      {75, m::blend, {{2, 651}, {3, 49}}},
      {75, m::automatic, {{1, 650}, {2, 50}}},
      {120, m::display, {{1, 201}, {2, 499}}},
      {120, m::blend, {{2, 202}, {3, 498}}},
      {120, m::automatic, {{1, 201}, {2, 499}}},
      {140, m::display, {{1, 1}, {2, 699}}},
      {140, m::blend, {{2, 2}, {3, 698}}},
      {140, m::automatic, {{2, 700}}},
      {144, m::display, {{2, 661}, {3, 39}}},
      {144, m::blend, {{3, 662}, {4, 38}}},
      {144, m::automatic, {{2, 661}, {3, 39}}},
      {240, m::display, {{3, 402}, {4, 298}}},
      {240, m::blend, {{4, 403}, {5, 297}}},
      {240, m::automatic, {{3, 402}, {4, 298}}},
  };
  for (const row& r : table)
    EXPECT_EQ(times_shown(r.hz, r.mode), r.counts)
        << r.hz << " Hz, mode " << static_cast<int>(r.mode);
}

// Content puts each scan-out up as it happens; the display then shows the
// same scan-out at each of its refreshes as display does (only torn, where
// the display does not wait).
TEST(PresentCadence, ContentIsSeenAsDisplay) {
  for (uint32_t hz : {50, 60, 75, 144}) {
    const present_cadence content = present_cadence_for(hz * 1000, present_mode::content);
    const present_cadence display = present_cadence_for(hz * 1000, present_mode::display);
    EXPECT_EQ(content.mode, present_mode::content);
    for (uint64_t j = 0; j < 10 * hz; ++j)
      ASSERT_EQ(present_pick_at(content, j).scanout[0], present_pick_at(display, j).scanout[0]);
  }
}

// At 60 Hz a refresh lasts 1.168 scan-outs: 0.856/0.144, 0.712/0.288, ...
// and now and then a refresh that covers the tail of one, a whole one and
// the start of a third.
TEST(PresentCadence, BlendSharesAtSixtyHertz) {
  struct share {
    uint64_t scanout;
    uint32_t weight;
  };
  const std::vector<std::vector<share>> want = {
      {{1, 56104}, {2, 9432}},            // 0.856 0.144
      {{2, 46673}, {3, 18863}},           // 0.712 0.288
      {{3, 37241}, {4, 28295}},           // 0.568 0.432
      {{4, 27810}, {5, 37726}},           // 0.424 0.576
      {{5, 18378}, {6, 47158}},           // 0.280 0.720
      {{6, 8947}, {7, 56104}, {8, 485}},  // 0.137 0.856 0.007
      {{8, 55620}, {9, 9916}},            // 0.849 0.151
      {{9, 46188}, {10, 19348}},          // 0.705 0.295
  };
  const present_cadence c = present_cadence_for(60000, present_mode::blend);
  for (size_t j = 0; j < want.size(); ++j) {
    const present_pick p = present_pick_at(c, j);
    ASSERT_EQ(p.count, static_cast<int>(want[j].size())) << "refresh " << j;
    for (int i = 0; i < p.count; ++i) {
      EXPECT_EQ(p.scanout[i], want[j][i].scanout) << "refresh " << j;
      EXPECT_EQ(p.weight[i], want[j][i].weight) << "refresh " << j;
    }
  }
  // Every refresh's shares sum to the whole, at every rate that blends.
  for (uint32_t mhz : {present_slowest_blend_millihertz, 50000u, 59940u, 144000u}) {
    const present_cadence b = present_cadence_for(mhz, present_mode::blend);
    ASSERT_EQ(b.mode, present_mode::blend);
    for (uint64_t j = 0; j < 2000; ++j) {
      const present_pick p = present_pick_at(b, j);
      uint32_t sum = 0;
      for (int i = 0; i < p.count; ++i) sum += p.weight[i];
      ASSERT_EQ(sum, 65536u) << mhz << " mHz, refresh " << j;
    }
  }
  EXPECT_EQ(present_cadence_for(present_slowest_blend_millihertz - 1, present_mode::blend).mode,
            present_mode::display);
}

// Auto slaves the show's clock within 0.5% of a whole multiple of
// 70.086 Hz (69.7359 to 70.4367 Hz for one refresh a frame), and then
// shows every frame for the same number of refreshes.
TEST(PresentCadence, AutoSlavesNearWholeMultiples) {
  struct row {
    uint32_t mhz;
    uint32_t repeats;
    uint32_t show_mhz;
  };
  const std::vector<row> table = {
      {69735, 0, 70086},  {69736, 1, 69736},  {70000, 1, 70000},  {70436, 1, 70436},
      {70437, 0, 70086},  {35043, 0, 70086},  {120000, 0, 70086}, {140000, 2, 70000},
      {144000, 0, 70086}, {210000, 3, 70000}, {240000, 0, 70086}, {280000, 4, 70000},
  };
  for (const row& r : table) {
    const present_cadence c = present_cadence_for(r.mhz, present_mode::automatic);
    EXPECT_EQ(c.mode, present_mode::display) << r.mhz;
    EXPECT_EQ(c.repeats, r.repeats) << r.mhz;
    EXPECT_EQ(c.show_millihertz, r.show_mhz) << r.mhz;
  }
  const present_cadence c = present_cadence_for(140000, present_mode::automatic);
  for (uint64_t j = 0; j < 8; ++j) EXPECT_EQ(present_pick_at(c, j).scanout[0], j / 2 + 1);
}

}  // namespace
