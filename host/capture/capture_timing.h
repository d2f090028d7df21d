#pragma once
// Where a capture's pictures and sound fall in time. Scan-out k (ticks are
// numbered from 1) is on screen from refresh k - 1 to refresh k, so at the
// display's rate it is video frame k - 1 (counted from where the capture
// starts); the sound kit renders the music of those same refreshes at tick k.

#include <cstdint>

#include "framework/pcclock.h"
#include "framework/soundkit_mix.h"

// The video's time base at the display's rate: one refresh, 359200 /
// 25175000 s.
inline constexpr int64_t capture_refresh_num = static_cast<int64_t>(pc_dots_per_refresh);
inline constexpr int64_t capture_refresh_den = static_cast<int64_t>(pc_dot_clock_hz);

// Video frames that start before the end of the first `refreshes` refreshes:
// fps 0 is one frame per refresh; at another rate, frame n starts at n / fps
// seconds and shows the scan-out on screen at that moment.
inline uint64_t capture_frames_before(uint64_t refreshes, int fps) {
  if (fps == 0) return refreshes;
  const uint64_t num = refreshes * pc_dots_per_refresh * static_cast<uint64_t>(fps);
  return (num + pc_dot_clock_hz - 1) / pc_dot_clock_hz;
}

// Sound frames of the first `refreshes` refreshes, as the sound kit counts
// them: sample_rate / 70.086 a refresh, the fraction carried.
inline uint64_t capture_sound_frames_until(uint64_t refreshes) {
  return refreshes * pc_dots_per_refresh * static_cast<uint64_t>(soundkit_mix::sample_rate) /
         pc_dot_clock_hz;
}

// Sound frames that last as long as `frames` video frames at fps frames a
// second (not 0).
inline uint64_t capture_sound_frames_for_video(uint64_t frames, int fps) {
  return frames * static_cast<uint64_t>(soundkit_mix::sample_rate) / static_cast<uint64_t>(fps);
}
