/*
 * Keeps one status line on standard error up to date and formats the text for it. Start fixes the
 * clock that the elapsed time and speed are measured from, so it comes before the other calls that
 * take the state. Updates pass through a terminal check and a time check before drawing, and a
 * flag remembers whether there is a bar to erase.
 */
#include "host/capture/capture_progress.h"

#include <cstdio>

#include "host/capture/capture_timing.h"

namespace {

constexpr auto redraw_every = std::chrono::milliseconds(100);
constexpr int bar_cells = 12;

double show_seconds(uint64_t refreshes) {
  return static_cast<double>(refreshes) * static_cast<double>(capture_refresh_num) /
         static_cast<double>(capture_refresh_den);
}

}  // namespace

void capture_progress_start(capture_progress* p, bool on_terminal) {
  p->on_terminal = on_terminal;
  // Setting both times alike holds the first bar back until 100 ms have passed.
  p->start = p->drawn = std::chrono::steady_clock::now();
  p->shown = false;
}

void capture_progress_update(capture_progress* p, uint64_t refresh, uint64_t captured,
                             const char* part) {
  if (!p->on_terminal) return;
  const auto now = std::chrono::steady_clock::now();
  if (now - p->drawn < redraw_every) return;
  p->drawn = now;
  // The cursor goes back to the start of the line, so text the show writes
  // meanwhile covers the bar instead of following it.
  std::fprintf(stderr, "\r%s\033[K\r",
               capture_progress_bar(refresh, captured, part, capture_progress_seconds(p)).c_str());
  std::fflush(stderr);
  p->shown = true;
}

void capture_progress_clear(capture_progress* p) {
  if (!p->shown) return;
  std::fputs("\r\033[K", stderr);
  p->shown = false;
}

double capture_progress_seconds(const capture_progress* p) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - p->start).count();
}

std::string capture_progress_bar(uint64_t refresh, uint64_t captured, const char* part,
                                 double seconds) {
  // Clamped so the percentage stops at 100 and the subtraction for the time left cannot wrap below
  // zero.
  const uint64_t done = refresh < show_length_refreshes ? refresh : show_length_refreshes;
  const int percent = static_cast<int>(done * 100 / show_length_refreshes);
  // Rounds down: half the show fills 6 of the 12 cells, and the last one fills only at the very
  // end.
  const int cells = static_cast<int>(done * bar_cells / show_length_refreshes);
  char bar[bar_cells + 1];
  for (int i = 0; i < bar_cells; ++i) bar[i] = i < cells ? '#' : '-';
  bar[bar_cells] = '\0';
  // Speed comes from the refreshes captured, not the show's position: 1000 refreshes last about
  // 14.27 s, so capturing them in 2 s gives 7.1x.
  const double speed = seconds > 0 ? show_seconds(captured) / seconds : 0;
  char text[128];
  // With nothing captured or no time elapsed the speed is 0, and dividing by it would give no
  // usable time left.
  if (speed > 0) {
    const int left = static_cast<int>(show_seconds(show_length_refreshes - done) / speed);
    std::snprintf(text, sizeof text, "%-8s [%s] %3d%%  %.1fx real time  %d:%02d left", part, bar,
                  percent, speed, left / 60, left % 60);
  } else {
    std::snprintf(text, sizeof text, "%-8s [%s] %3d%%", part, bar, percent);
  }
  return text;
}

std::string capture_closing_line(const std::string& path, double video_seconds, uint64_t bytes,
                                 double seconds) {
  // Holds only the numbers; the path is joined outside it, so a long one is not cut.
  char text[64];
  const double speed = seconds > 0 ? video_seconds / seconds : 0;
  std::snprintf(text, sizeof text, ": %.2f s of video, %.1f MB, %.1fx real time", video_seconds,
                static_cast<double>(bytes) / 1e6, speed);
  return "kelvar: wrote " + path + text;
}
