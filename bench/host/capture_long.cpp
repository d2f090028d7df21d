// A capture of the show looped round after round, in this process, for a
// given length of video: the resident memory at each minute of video, and
// the peak at 1, 2, 5 and 10 minutes, so a capture whose memory grows with
// its length shows it. The program refuses --loop with --capture (a file
// without an end); this drives the same capture through a looped show.
//
//   capture_long FILE.{mp4,mkv,webm} 1600x1200|native [MINUTES]   (default 10)
//
// Run from the data folder. Prints one line a minute of video: the minute,
// the resident and the peak resident memory in MB, the real-time multiple.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "framework/host.h"
#include "framework/pcclock.h"
#include "framework/quit.h"
#include "host/capture/capture.h"
#include "host/capture/capture_timing.h"
#include "show/show.h"

namespace {

pc_host capture_host;
uint64_t ticks_a_minute = 0;
uint64_t end_tick = 0;
std::chrono::steady_clock::time_point started;

// A field of /proc/self/status in MB (VmRSS, VmHWM).
double status_mb(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind(field + ":", 0) == 0) return std::atof(line.c_str() + field.size() + 1) / 1024;
  return 0;
}

void scanout(uint64_t tick) {
  capture_host.scanout(tick);
  if (tick % ticks_a_minute != 0) return;
  const double real =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::printf("%3llu min  rss %7.1f MB  peak %7.1f MB  %5.2fx real time\n",
              static_cast<unsigned long long>(tick / ticks_a_minute), status_mb("VmRSS"),
              status_mb("VmHWM"), 60.0 * static_cast<double>(tick / ticks_a_minute) / real);
  std::fflush(stdout);
  if (tick < end_tick) return;
  const bool written = capture_host.finish(true);
  quit(written ? status_completed : status_failed, "");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: capture_long FILE.{mp4,mkv,webm} 1600x1200|native [MINUTES]\n");
    return status_failed;
  }
  capture_settings s;
  s.path = argv[1];
  s.native = std::string(argv[2]) == "native";
  const int minutes = argc > 3 ? std::atoi(argv[3]) : 10;
  ticks_a_minute = static_cast<uint64_t>(60 * capture_refresh_den / capture_refresh_num);
  end_tick = ticks_a_minute * static_cast<uint64_t>(minutes);

  pc_clock_start(true, 0);
  show_loop = true;
  if (!capture_start(s, &capture_host)) return status_failed;
  pc_host host = capture_host;
  host.scanout = scanout;
  // The minutes end the capture, not the show.
  host.finish = nullptr;
  host_plug(host);
  started = std::chrono::steady_clock::now();
  char* show_args[] = {argv[0], nullptr};
  demo_main(1, show_args);
  quit(status_failed, "capture_long: the looped show ended");
}
