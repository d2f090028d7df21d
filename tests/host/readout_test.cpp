// Study mode's overlays in the window: the readout's line and the seek
// bar's geometry, as pure functions of what they show.

#include <gtest/gtest.h>

#include "framework/study.h"
#include "host/window/readout.h"
#include "host/window/seek_bar.h"

namespace {

TEST(Readout, TheLineNamesRefreshPartStepTimeSpeedAndState) {
  struct row {
    study_status status;
    const char* line;
  };
  const row rows[] = {
      // The numbers are the frame dump's (refresh, part, step), 1 to 2076.
      {{0, "pictures", 1, false, {1, 1}}, "1/2076  PICTURES 1  00:00.00  SPEED 1  PLAYING"},
      // The white flash, dump frame 1454, comes 20.73 s in (70.086 a second).
      {{1453, "torus", 648, true, {1, 2}}, "1454/2076  TORUS 648  00:20.73  SPEED 1/2  PAUSED"},
      {{2075, "tunnel", 599, false, {2, 1}}, "2076/2076  TUNNEL 599  00:29.60  SPEED 2  PLAYING"},
      {{806, "torus", 1, true, {1, 8}}, "807/2076  TORUS 1  00:11.50  SPEED 1/8  PAUSED"},
  };
  for (const row& r : rows) EXPECT_EQ(readout_line(r.status, study_last_refresh()), r.line);
}

TEST(SeekBar, AClickSeeksInProportionAndStopsAtTheEnds) {
  const uint64_t last = study_last_refresh();
  const int width = 1000;
  struct row {
    int x;
    uint64_t refresh;
  };
  const int left = seek_bar_left(width), right = seek_bar_right(width);
  const row rows[] = {
      {-50, 0}, {left, 0}, {right, last}, {width + 50, last}, {(left + right) / 2, (last + 1) / 2}};
  for (const row& r : rows) EXPECT_EQ(seek_bar_refresh(r.x, width, last), r.refresh) << r.x;
  // A click at a refresh's place goes back to that refresh, where the bar is
  // wider than the show is long.
  for (uint64_t r : {0ull, 1ull, 805ull, 806ull, 1476ull, 2075ull})
    EXPECT_EQ(seek_bar_refresh(seek_bar_x(r, 4200, last), 4200, last), r);
}

TEST(SeekBar, ThePartsAreMarkedAtTheirFirstRefreshes) {
  const std::vector<seek_bar_mark> marks = seek_bar_marks();
  const std::vector<seek_bar_mark> want = {
      {0, "PICTURES"}, {study_next_part(0), "TORUS"}, {study_previous_part(2075), "TUNNEL"}};
  ASSERT_EQ(marks.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(marks[i].first, want[i].first);
    EXPECT_STREQ(marks[i].name, want[i].name);
    EXPECT_EQ(study_part_start(marks[i].first), marks[i].first);
  }
  EXPECT_EQ(marks[1].first, 806u);
  EXPECT_EQ(marks[2].first, 1476u);
}

}  // namespace
