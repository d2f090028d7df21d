// The page's time line on a simulated display: animation frames at the
// display's rate with the jitter a browser gives them, each showing the
// newest refresh whose start is at or before the frame's time plus half a
// display refresh (as present.js picks them); and the music's rate beside
// it.
#include "host/web/web_pacing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "framework/pcclock.h"

namespace {

constexpr double show_ms = 359200.0 / 25175.0;  // a refresh at 70.086 Hz

// How many display refreshes each of the show's refreshes from `first`
// (scan-outs taken at ticks first + 1 ...) is on screen, over `count` of
// them, on a display refreshing every display_ms from vsync_ms, each
// animation frame late or early by up to jitter_ms.
std::vector<int> shown_for(const web_pacing& p, double vsync_ms, double display_ms,
                           double jitter_ms, uint64_t first, int count) {
  std::vector<int> times(static_cast<size_t>(count), 0);
  const double until = web_pacing_refresh_ms(p, first + static_cast<uint64_t>(count));
  uint64_t picked = first;
  for (uint64_t j = 0;; ++j) {
    // A jitter that comes round every 7 frames, late and early.
    const double t = vsync_ms + static_cast<double>(j) * display_ms +
                     jitter_ms * std::sin(static_cast<double>(j) * 0.9);
    if (t >= until) break;
    while (web_pacing_refresh_ms(p, picked + 1) <= t + display_ms / 2) ++picked;
    if (web_pacing_refresh_ms(p, first) <= t + display_ms / 2 && picked - first < times.size())
      ++times[picked - first];
  }
  return times;
}

struct display_case {
  uint32_t millihertz;
  uint32_t repeats;  // 0: the show keeps its own clock
};

TEST(WebPacing, AutoSlavesTheShowToADisplayThatFitsAndEachRefreshShowsEqually) {
  // Within 0.5% of 70.086 Hz or a whole multiple of it, and not.
  const display_case cases[] = {{70000, 1}, {70086, 1}, {69800, 1}, {140000, 2},
                                {280000, 4}, {69700, 0}, {60000, 0}, {144000, 0}};
  for (const display_case& c : cases) {
    SCOPED_TRACE(c.millihertz);
    const double display_ms = 1e6 / c.millihertz;
    // The show starts between two of the display's refreshes.
    const double vsync_ms = 1000.25, now_ms = 1007.0;
    const web_pacing p =
        web_pacing_start(present_mode::automatic, c.millihertz, now_ms, vsync_ms, 807);
    EXPECT_EQ(p.cadence.repeats, c.repeats);
    if (c.repeats == 0) {
      // The show's own clock and music, from the moment it starts.
      EXPECT_DOUBLE_EQ(p.refresh_ms, show_ms);
      EXPECT_DOUBLE_EQ(p.sound_rate, 48000);
      EXPECT_DOUBLE_EQ(web_pacing_refresh_ms(p, 807), now_ms);
      continue;
    }
    // Every refresh for `repeats` display refreshes, the first one too.
    const std::vector<int> times = shown_for(p, vsync_ms, display_ms, 0.3 * display_ms, 807, 2076);
    for (size_t k = 0; k < times.size(); ++k)
      ASSERT_EQ(times[k], static_cast<int>(c.repeats)) << "refresh " << 807 + k;
    // The refreshes start on the display's grid, from its first refresh
    // after the start.
    const double first = web_pacing_refresh_ms(p, 807);
    EXPECT_GE(first, now_ms);
    EXPECT_LT(first, now_ms + display_ms);
    EXPECT_NEAR(std::remainder(first - vsync_ms, display_ms), 0, 1e-6);
    // The music follows: each refresh's sample frames play in its time, as
    // slower or faster as the show runs (70 Hz: 0.12% slower).
    EXPECT_NEAR(p.sound_rate / 48000, (c.millihertz / 1000.0 / c.repeats) * show_ms / 1000, 1e-12);
    for (const uint64_t tick : {807u, 1476u, 2076u})
      EXPECT_NEAR(web_pacing_sound_ms(p, web_pacing_sound_frames(tick)),
                  web_pacing_refresh_ms(p, tick), 1000.0 / p.sound_rate)
          << "tick " << tick;
  }
}

TEST(WebPacing, ModesOtherThanAutoKeepTheShowsClock) {
  for (const present_mode m : {present_mode::display, present_mode::content, present_mode::blend}) {
    const web_pacing p = web_pacing_start(m, 70000, 5.0, 0.0, 0);
    EXPECT_EQ(p.cadence.repeats, 0u);
    EXPECT_DOUBLE_EQ(p.refresh_ms, show_ms);
    EXPECT_DOUBLE_EQ(p.display_ms, 0);
    EXPECT_DOUBLE_EQ(web_pacing_refresh_ms(p, 2076), 5.0 + 2076 * show_ms);
  }
}

TEST(WebPacing, ADisplayRateMeasuredLaterOrChangedGoesOnFromWhereTheShowIs) {
  // Not measured yet at the start: the show's own rate.
  web_pacing p = web_pacing_start(present_mode::automatic, 0, 0.0, 0.0, 0);
  EXPECT_EQ(p.cadence.repeats, 0u);
  EXPECT_FALSE(web_pacing_rerate(&p, present_mode::automatic, 0, 0.0, 10));
  // A 60 Hz display changes nothing; one measured a little off neither.
  EXPECT_FALSE(web_pacing_rerate(&p, present_mode::automatic, 60000, 0.0, 10));
  EXPECT_FALSE(web_pacing_rerate(&p, present_mode::automatic, 60010, 0.0, 20));
  // Measured at 140 Hz at refresh 100: slaved from there, on its grid.
  const double before = web_pacing_refresh_ms(p, 100);
  const double vsync_ms = 3.3;
  ASSERT_TRUE(web_pacing_rerate(&p, present_mode::automatic, 140000, vsync_ms, 100));
  EXPECT_EQ(p.cadence.repeats, 2u);
  const double display_ms = 1e6 / 140000;
  EXPECT_GE(web_pacing_refresh_ms(p, 100), before);
  EXPECT_LT(web_pacing_refresh_ms(p, 100), before + display_ms);
  std::vector<int> times = shown_for(p, vsync_ms, display_ms, 0.4 * display_ms, 100, 500);
  for (size_t k = 0; k < times.size(); ++k) ASSERT_EQ(times[k], 2) << "refresh " << 100 + k;
  // The sound goes on from the same refresh.
  EXPECT_NEAR(web_pacing_sound_ms(p, web_pacing_sound_frames(100)), web_pacing_refresh_ms(p, 100),
              1e-9);
  // The same rate again is no change; the window moved to a 70 Hz display
  // at refresh 600 is one, with its own grid.
  EXPECT_FALSE(web_pacing_rerate(&p, present_mode::automatic, 140000, vsync_ms, 300));
  ASSERT_TRUE(web_pacing_rerate(&p, present_mode::automatic, 70000, 0.7, 600));
  times = shown_for(p, 0.7, 1e6 / 70000, 4.0, 600, 500);
  for (size_t k = 0; k < times.size(); ++k) ASSERT_EQ(times[k], 1) << "refresh " << 600 + k;
  // And back to 60 Hz: the show's own clock again, from where it was.
  const double at = web_pacing_refresh_ms(p, 1200);
  ASSERT_TRUE(web_pacing_rerate(&p, present_mode::automatic, 60000, 0.0, 1200));
  EXPECT_DOUBLE_EQ(web_pacing_refresh_ms(p, 1200), at);
  EXPECT_DOUBLE_EQ(p.refresh_ms, show_ms);
  EXPECT_DOUBLE_EQ(p.sound_rate, 48000);
}

}  // namespace
