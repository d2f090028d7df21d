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

}  // namespace
