// Times study mode's seeks and steps back: from the request, made where a
// host makes it (in its scan-out or idle), to the scan-out of the target,
// for the worst cases: the last refresh of each part (the longest replay)
// and a step back from it. Runs the show headless in data/ with a sound
// sink, so the music is rendered as a host hears it. Prints min, median
// and max in milliseconds for each.
//
//   build/release/bench/study/study_bench [rounds]

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/host.h"
#include "framework/pcclock.h"
#include "framework/study.h"
#include "show/show.h"

namespace {

using clock_type = std::chrono::steady_clock;

struct measure {
  std::string name;
  uint64_t target;  // refresh
  bool step_back;
  std::vector<double> ms;
};

std::vector<measure> measures;
size_t current = 0;
int rounds = 15;
clock_type::time_point asked, started, first_picture;
bool waiting = false;

void ask() {
  measure& m = measures[current];
  asked = clock_type::now();
  waiting = true;
  if (m.step_back)
    study_step(-1);
  else
    study_request_seek(m.target);
}

// Paused throughout: each measure lands, then the next request is made
// from the idle a paused clock calls.
void next() {
  while (current < measures.size() && measures[current].ms.size() == static_cast<size_t>(rounds))
    ++current;
  if (current == measures.size()) {
    study_pause(false);
    study_request_seek(study_last_refresh());
    return;
  }
  measure& m = measures[current];
  // A step back starts on its part's last refresh.
  if (m.step_back && study_state().refresh != m.target) {
    study_request_seek(m.target);
    return;
  }
  ask();
}

void scanout(uint64_t tick) {
  if (waiting && tick - 1 == measures[current].target - (measures[current].step_back ? 1 : 0)) {
    const double ms = std::chrono::duration<double, std::milli>(clock_type::now() - asked).count();
    measures[current].ms.push_back(ms);
    waiting = false;
  }
  if (tick == 1) {
    first_picture = clock_type::now();
    study_pause(true);
  }
}

void idle() {
  if (!waiting && current < measures.size()) next();
}

void sound(const int16_t*, int) {}

void report() {
  for (measure& m : measures) {
    std::sort(m.ms.begin(), m.ms.end());
    std::printf("%-28s refresh %4llu  min %6.1f  median %6.1f  max %6.1f ms\n", m.name.c_str(),
                static_cast<unsigned long long>(m.target), m.ms.front(), m.ms[m.ms.size() / 2],
                m.ms.back());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) rounds = std::max(1, std::atoi(argv[1]));
  if (chdir(KELVAR_SOURCE_DIR "/data") != 0) return 2;
  const uint64_t ends[] = {805, 1475, 2075};
  const char* parts[] = {"pictures", "torus", "tunnel"};
  for (int p = 0; p < 3; ++p) {
    measures.push_back({std::string("seek to the end of ") + parts[p], ends[p], false, {}});
    measures.push_back({std::string("step back at the end of ") + parts[p], ends[p], true, {}});
  }
  pc_clock_start(true);
  study_enable();
  host_plug({.scanout = scanout, .idle = idle, .sound = sound});
  started = clock_type::now();
  char name[] = "kelvar";
  char* show_args[] = {name, nullptr};
  const int status = demo_main(1, show_args);
  std::fflush(stdout);
  report();
  // The start includes the rendering of the whole show's music.
  std::printf("start to the first picture %.0f ms; whole run %.0f ms, status %d\n",
              std::chrono::duration<double, std::milli>(first_picture - started).count(),
              std::chrono::duration<double, std::milli>(clock_type::now() - started).count(),
              status);
  return status == 1 ? 0 : 1;
}
