// Blend presenting over the whole show, run headless: each mix made only
// where present_pacing says it changed, into the pixels kept from the mix
// before (as the window makes it), is the same picture as the whole mix
// made afresh and packed.
#include "host/window/present_pacing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/host.h"
#include "framework/pcclock.h"
#include "show/show.h"
#include "tests/framework/machine.h"
#include "tests/support/child_process.h"

namespace {

const std::string data_dir = std::string(KELVAR_SOURCE_DIR) + "/data";

// The window's usual layout (XRGB8888).
constexpr pixel_layout layout = {16, 8, 0, 0xFF000000u};

struct tally {
  int mixes = 0, whole = 0, differing = 0, differing_portable = 0;
};
tally seen;
uint32_t kept[vga_bytes], kept_portable[vga_bytes];

uint32_t packed(const uint8_t* c) {
  return layout.always | static_cast<uint32_t>(c[0]) << layout.red_shift |
         static_cast<uint32_t>(c[1]) << layout.green_shift |
         static_cast<uint32_t>(c[2]) << layout.blue_shift;
}

void check_mix(uint64_t tick) {
  present_mix mix;
  if (present_pacing_take(tick, &mix) != present_now::blended) return;
  const pixel_rect& r = mix.changed;
  frame_blend_packed(mix.sources, mix.count, layout, r.x, r.y, r.w, r.h, kept);
  frame_blend_packed_portable(mix.sources, mix.count, layout, r.x, r.y, r.w, r.h, kept_portable);
  static uint8_t rgb[vga_bytes * 3];
  frame_blend(mix.sources, mix.count, rgb);
  bool same = true, same_portable = true;
  for (int i = 0; i < vga_bytes; ++i) {
    same = same && kept[i] == packed(rgb + 3 * i);
    same_portable = same_portable && kept_portable[i] == packed(rgb + 3 * i);
  }
  ++seen.mixes;
  seen.whole += r.w == vga_width && r.h == vga_height;
  seen.differing += !same;
  seen.differing_portable += !same_portable;
}

TEST(PresentPacing, BlendMadeWhereItChangedIsTheWholeMix) {
  const program_run r = run_child(data_dir, [&] {
    fresh_machine();
    present_pacing_start(present_mode::blend, 60000, false);
    host_plug({.scanout = check_mix});
    char name[] = "kelvar";
    char* argv[] = {name, nullptr};
    const int status = demo_main(1, argv);
    std::printf("mixes %d %d %d %d\n", seen.mixes, seen.whole, seen.differing,
                seen.differing_portable);
    return status;
  });
  EXPECT_EQ(r.status, 1) << r.err;
  tally t;
  // After the show's own lines.
  const size_t at = r.out.rfind("mixes ");
  ASSERT_NE(at, std::string::npos) << r.out;
  ASSERT_EQ(std::sscanf(r.out.c_str() + at, "mixes %d %d %d %d", &t.mixes, &t.whole, &t.differing,
                        &t.differing_portable),
            4)
      << r.out;
  // 2076 scan-outs at 70.086 Hz shown at 60 Hz, one display refresh late.
  EXPECT_GT(t.mixes, 1770);
  EXPECT_EQ(t.differing, 0);
  EXPECT_EQ(t.differing_portable, 0);
  // Most mixes are made in part only.
  EXPECT_LT(t.whole, t.mixes / 2) << t.whole << " of " << t.mixes;
}

// A display faster than the show, on the simulated clock: the window is
// woken at every display refresh and each shows the next refresh's own
// mix, every one in turn, a few display refreshes late, with the shares
// of the scan-outs its interval covers; not one new picture a scan-out.
struct wake_case {
  uint32_t millihertz;
  uint64_t most_late;  // display refreshes from a refresh's start to its showing
};

void take_only(uint64_t tick) {
  present_mix mix;
  EXPECT_EQ(present_pacing_take(tick, &mix), present_now::nothing) << tick;
}

TEST(PresentPacing, BlendAtAFasterDisplayShowsEachDisplayRefreshsOwnMix) {
  // The lateness: its last scan-out comes up to a show refresh after it
  // ends, and a wake begins the refresh after that.
  const wake_case cases[] = {{120000, 3}, {144000, 4}, {240000, 5}};
  for (const wake_case& c : cases) {
    SCOPED_TRACE(c.millihertz);
    fresh_machine();
    present_pacing_start(present_mode::blend, c.millihertz, false);
    host_plug({.scanout = take_only});
    const present_cadence& cadence = present_pacing_cadence();
    std::vector<uint64_t> shown;
    uint64_t wakes = 0;
    while (pc_tick_index() < 700) {
      const uint64_t due = present_pacing_wake_due();
      ASSERT_GT(due, pc_now());
      pc_wait_until(due);
      ++wakes;
      const uint64_t woken = pc_now() * c.millihertz / (1000 * pc_dot_clock_hz);
      present_mix mix;
      if (present_pacing_wake(&mix) == present_now::nothing) continue;
      ASSERT_LE(woken - mix.refresh, c.most_late) << "refresh " << mix.refresh;
      const present_pick want = present_pick_at(cadence, mix.refresh);
      ASSERT_EQ(mix.count, want.count) << "refresh " << mix.refresh;
      for (int i = 0; i < want.count; ++i) EXPECT_EQ(mix.sources[i].weight, want.weight[i]);
      shown.push_back(mix.refresh);
    }
    // A wake a display refresh, each showing one, from the first.
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), 0u);
    for (size_t i = 1; i < shown.size(); ++i) ASSERT_EQ(shown[i], shown[i - 1] + 1);
    EXPECT_GE(shown.size() + c.most_late + 1, wakes);
  }
  // At a display slower than the show, and in the other ways, no wakes: a
  // scan-out at a time, as before.
  for (const present_mode m : {present_mode::display, present_mode::content}) {
    present_pacing_start(m, 144000, false);
    EXPECT_EQ(present_pacing_wake_due(), 0u);
  }
  present_pacing_start(present_mode::blend, 60000, false);
  EXPECT_EQ(present_pacing_wake_due(), 0u);
  present_pacing_start(present_mode::automatic, 140000, false);
  EXPECT_EQ(present_pacing_wake_due(), 0u);
  host_plug({});
}

}  // namespace
