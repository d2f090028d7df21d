#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/capture/capture_progress.h"
#include "host/capture/capture_timing.h"

namespace {

// Video frames made at each of the first scan-outs.
std::vector<int> frames_at_scanouts(int fps, int scanouts) {
  std::vector<int> made;
  for (int k = 1; k <= scanouts; ++k)
    made.push_back(
        static_cast<int>(capture_frames_before(k, fps) - capture_frames_before(k - 1, fps)));
  return made;
}

TEST(CaptureTiming, ALowerRateShowsTheScanOutOnScreenAtEachFrame) {
  // A refresh lasts 14.268 ms. At 30 frames a second, frame n starts at
  // n x 33.33 ms: frames 0 to 4 fall in refreshes 1, 3, 5, 8 and 10.
  EXPECT_EQ(frames_at_scanouts(30, 10), (std::vector<int>{1, 0, 1, 0, 1, 0, 0, 1, 0, 1}));
  // At 60: 0, 16.7, 33.3, 50, 66.7 ms fall in refreshes 1, 2, 3, 4, 5, and
  // 83.3 ms in refresh 6; refresh 7 starts at 85.6 ms, after frame 5.
  EXPECT_EQ(frames_at_scanouts(60, 7), (std::vector<int>{1, 1, 1, 1, 1, 1, 0}));
  EXPECT_EQ(frames_at_scanouts(0, 5), (std::vector<int>{1, 1, 1, 1, 1}));
  // A second of 70.086 Hz refreshes: 71 scan-outs reach past 1 s.
  EXPECT_EQ(capture_frames_before(70, 60), 60u);
  EXPECT_EQ(capture_frames_before(71, 60), 61u);
}

TEST(CaptureTiming, TheSoundLastsAsLongAsThePictures) {
  // 48000 / 70.086 = 684.87 sound frames a refresh, the fraction carried.
  EXPECT_EQ(capture_sound_frames_until(1), 684u);
  EXPECT_EQ(capture_sound_frames_until(2), 1369u);
  EXPECT_EQ(capture_sound_frames_for_video(60, 60), 48000u);
  EXPECT_EQ(capture_sound_frames_for_video(1778, 60), 1422400u);
}

TEST(CaptureProgress, TheBarAndTheClosingLine) {
  EXPECT_EQ(capture_progress_bar(0, 0, "pictures", 0.0), "pictures [------------]   0%");
  // Half the show (14.82 s of it) in one second.
  EXPECT_EQ(capture_progress_bar(1038, 1038, "torus", 1.0),
            "torus    [######------]  50%  14.8x real time  0:01 left");
  EXPECT_EQ(capture_progress_bar(104, 104, "pictures", 10.0),
            "pictures [------------]   5%  0.1x real time  3:09 left");
  // A show longer than expected stays at its end.
  EXPECT_EQ(capture_progress_bar(3000, 3000, "tunnel", 2.0),
            "tunnel   [############] 100%  21.4x real time  0:00 left");
  // A show started at its torus part: the share is of the whole show, the
  // speed of what was captured.
  EXPECT_EQ(capture_progress_bar(1039, 233, "torus", 0.1),
            "torus    [######------]  50%  33.2x real time  0:00 left");
  EXPECT_EQ(capture_closing_line("show.mkv", 29.62, 146512345, 0.5),
            "kelvar: wrote show.mkv: 29.62 s of video, 146.5 MB, 59.2x real time");
}

}  // namespace
