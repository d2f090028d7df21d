// The whole show, run headless on the virtual clock with the show's own
// data: its parts in order, each scan-out as the frame dump lists it, keys
// that cannot shorten the first two parts, and the same frames every run.
#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "framework/host.h"
#include "framework/keyboard.h"
#include "framework/pcclock.h"
#include "framework/vga.h"
#include "show/show.h"
#include "tests/framework/machine.h"
#include "tests/support/read_file.h"

namespace {

const std::string data_dir = std::string(KELVAR_SOURCE_DIR) + "/data";

// One scan-out: what the dump's frames.tsv says of it, a hash of the
// pixels, and the lowest and highest colour component of the DAC.
struct scan {
  uint64_t tick = 0;
  std::string part;
  uint32_t step = 0;
  uint64_t pixels = 0;
  int dac_min = 0, dac_max = 0;
  bool operator==(const scan&) const = default;
};

uint64_t fnv1a(const uint8_t* p, size_t n) {
  uint64_t h = 14695981039346656037ull;
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

void print_scan(uint64_t tick) {
  const vga_rgb* dac = vga_dac();
  int lo = 63, hi = 0;
  for (int i = 0; i < 256; ++i)
    for (uint8_t c : {dac[i].r, dac[i].g, dac[i].b}) {
      lo = std::min<int>(lo, c);
      hi = std::max<int>(hi, c);
    }
  std::printf("@ %llu %s %u %llu %d %d\n", static_cast<unsigned long long>(tick), vga_label_part(),
              vga_label_step(), static_cast<unsigned long long>(fnv1a(vga_memory(), vga_bytes)), lo,
              hi);
}

struct show_run {
  int status = -1;
  std::vector<scan> scans;
};

// A looping show never ends by itself: the child stops after this many
// scan-outs, with what it printed kept.
uint64_t stop_after_tick = 0;
void print_scan_until(uint64_t tick) {
  print_scan(tick);
  if (tick == stop_after_tick) {
    std::fflush(stdout);
    _exit(1);
  }
}

// Runs the program's main in a child, in the data folder, with keys pressed
// at the given ticks, and lists every scan-out.
show_run run_show(const std::vector<uint64_t>& key_ticks, show_part first = show_part::pictures,
                  bool loop = false) {
  const program_run r = run_child(data_dir, [&] {
    fresh_machine();
    pc_clock_start(true, show_part_tick(first));
    show_first_part = first;
    show_loop = loop;
    for (uint64_t t : key_ticks) key_press_at_tick(' ', t);
    host_plug({.scanout = loop ? print_scan_until : print_scan});
    char name[] = "kelvar";
    char* argv[] = {name, nullptr};
    return demo_main(1, argv);
  });
  show_run run{r.status, {}};
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("@ ", 0) != 0) continue;
    std::istringstream f(line.substr(2));
    scan s;
    f >> s.tick >> s.part >> s.step >> s.pixels >> s.dac_min >> s.dac_max;
    run.scans.push_back(s);
  }
  return run;
}

std::vector<scan> of_part(const std::vector<scan>& scans, const std::string& part) {
  std::vector<scan> out;
  for (const scan& s : scans)
    if (s.part == part) out.push_back(s);
  return out;
}

const show_run& whole_show() {
  static const show_run run = run_show({});
  return run;
}

TEST(Show, ThePartsFollowEachOtherOneScanOutPerRefresh) {
  const show_run& run = whole_show();
  ASSERT_EQ(run.status, 1);
  const std::vector<scan>& s = run.scans;
  ASSERT_EQ(s.size(), 806u + 670u + 600u);
  for (size_t i = 0; i < s.size(); ++i) {
    ASSERT_EQ(s[i].tick, i + 1);
    // The picture part counts its retrace waits from 1, the torus part its
    // frames from 1, the tunnel its frames from 0.
    if (i < 806)
      ASSERT_EQ(s[i].part + std::to_string(s[i].step), "pictures" + std::to_string(i + 1));
    else if (i < 806 + 670)
      ASSERT_EQ(s[i].part + std::to_string(s[i].step), "torus" + std::to_string(i - 806 + 1));
    else
      ASSERT_EQ(s[i].part + std::to_string(s[i].step), "tunnel" + std::to_string(i - 806 - 670));
  }
}

TEST(Show, TheTorusPartStartsOnACleanScreenAndEndsInAFlash) {
  const std::vector<scan> torus = of_part(whole_show().scans, "torus");
  ASSERT_EQ(torus.size(), 670u);
  // Its first refresh shows the screen the picture part cleared.
  const std::vector<uint8_t> black(vga_bytes, 0);
  EXPECT_EQ(torus[0].pixels, fnv1a(black.data(), black.size()));
  // Frame 648 turns every colour white; the fade then turns them black.
  for (const scan& t : torus) {
    if (t.step == 648) {
      EXPECT_EQ(t.dac_min, 63);
    } else if (t.step > 648) {
      ASSERT_EQ(t.dac_max, 0) << t.step;
    } else {
      ASSERT_LT(t.dac_min, 63) << t.step;
      ASSERT_GT(t.dac_max, 0) << t.step;
    }
  }
  // The tori move: no two frames of the spinning stretch are the same.
  EXPECT_NE(torus[10].pixels, torus[11].pixels);
}

TEST(Show, KeysInTheFirstTwoPartsShortenNeitherAndEndTheTunnelAtOnce) {
  const show_run& whole = whole_show();
  // Compared with an empty run, any run would look the same.
  ASSERT_EQ(whole.scans.size(), 806u + 670u + 600u);
  for (uint64_t tick : {5ull, 400ull, 806ull + 300ull}) {
    const show_run run = run_show({tick});
    EXPECT_EQ(run.status, 1) << "key at " << tick;
    EXPECT_EQ(of_part(run.scans, "pictures"), of_part(whole.scans, "pictures"))
        << "key at " << tick;
    EXPECT_EQ(of_part(run.scans, "torus"), of_part(whole.scans, "torus")) << "key at " << tick;
    EXPECT_TRUE(of_part(run.scans, "tunnel").empty()) << "key at " << tick;
  }
}

TEST(Show, StartedAtALaterPartItShowsWhatTheWholeShowShowsThere) {
  const std::vector<scan>& whole = whole_show().scans;
  for (show_part first : {show_part::torus, show_part::tunnel}) {
    const show_run run = run_show({}, first);
    EXPECT_EQ(run.status, 1);
    const uint64_t skipped = show_part_tick(first);
    ASSERT_EQ(run.scans.size(), whole.size() - skipped);
    for (size_t i = 0; i < run.scans.size(); ++i)
      ASSERT_EQ(run.scans[i], whole[skipped + i]) << "refresh " << run.scans[i].tick;
  }
}

TEST(Show, InALoopEveryRoundIsTheFirstAgain) {
  const std::vector<scan>& whole = whole_show().scans;
  stop_after_tick = 2 * whole.size() + 5;
  const show_run run = run_show({}, show_part::pictures, true);
  ASSERT_EQ(run.scans.size(), stop_after_tick);
  // The tunnel ends inside a retrace, so the next round's first retrace
  // wait ends with that retrace, before any refresh: the second round shows
  // everything the first showed from its second retrace wait on.
  const std::vector<scan> second(run.scans.begin() + static_cast<long>(whole.size()),
                                 run.scans.begin() + static_cast<long>(2 * whole.size() - 1));
  for (size_t i = 0; i < second.size(); ++i) {
    scan s = second[i];
    ASSERT_EQ(s.tick, whole.size() + 1 + i);
    s.tick = whole[i + 1].tick;
    ASSERT_EQ(s, whole[i + 1]) << "refresh " << whole[i + 1].tick << " of the first round";
  }
  // A key in the tunnel ends that round's tunnel only.
  stop_after_tick = 2 * whole.size() - 1;
  const uint64_t key = 806 + 670 + 100;
  const show_run keyed = run_show({key}, show_part::pictures, true);
  EXPECT_EQ(of_part(keyed.scans, "tunnel").size(), 100u + 600u);
}

std::vector<std::string> files_in(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = opendir(dir.c_str())) {
    while (const dirent* e = readdir(d))
      if (e->d_name[0] != '.') names.push_back(e->d_name);
    closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(Show, TwoDumpsOfTheWholeShowAreTheSameByteForByte) {
  const std::string a = temp_dir() + "/a", b = temp_dir() + "/b";
  ASSERT_EQ(run_kelvar({"--dump-frames", a}, data_dir).status, 1);
  ASSERT_EQ(run_kelvar({"--dump-frames", b}, data_dir).status, 1);
  const std::vector<std::string> names = files_in(a);
  ASSERT_EQ(names.size(), 806u + 670u + 600u + 1u);
  ASSERT_EQ(files_in(b), names);
  for (const std::string& n : names) ASSERT_EQ(read_file(a + "/" + n), read_file(b + "/" + n)) << n;
}

}  // namespace
