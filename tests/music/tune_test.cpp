// The show's music as committed in data/: it is what the generator makes,
// both open players load it cleanly, and it sounds through the whole show.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/soundkit_mix.h"
#include "tests/support/read_file.h"
#include "tests/music/xmp_loader.h"
#include "tools/music/xm_render.h"

namespace {

const std::string committed = std::string(KELVAR_SOURCE_DIR) + "/data/SCEESIK.XM";

std::vector<uint8_t> read_bytes(const std::string& path) {
  const std::string text = read_file(path);
  return {text.begin(), text.end()};
}

const std::vector<uint8_t>& tune() {
  static const std::vector<uint8_t> bytes = read_bytes(committed);
  return bytes;
}

TEST(Tune, RegeneratingGivesTheCommittedBytes) {
  const std::string out = std::string(KELVAR_BINARY_DIR) + "/music_tune_test_regenerated.xm";
  const std::string command = std::string("\"") + KELVAR_XMGEN + "\" \"" + out + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::vector<uint8_t> made = read_bytes(out);
  ASSERT_FALSE(tune().empty()) << committed;
  EXPECT_TRUE(made == tune()) << "regenerated " << made.size() << " bytes, committed "
                              << tune().size();
}

TEST(Tune, LoadsCleanlyInBothPlayersAndLastsTheShow) {
  const XmRendering r = xm_render(tune(), 0.0);
  ASSERT_TRUE(r.loaded);
  for (const std::string& line : r.log) ADD_FAILURE() << "libopenmpt: " << line;
  EXPECT_GE(r.channels, 8);
  EXPECT_GE(r.duration_seconds, 40.0);

  const XmpModuleFacts x = xmp_facts(tune());
  ASSERT_EQ(x.load_result, 0);
  EXPECT_EQ(x.channels, r.channels);
  EXPECT_NEAR(x.duration_ms / 1000.0, r.duration_seconds, 0.05);
}

// Rendered at the sound kit's settings, through the loop back to the start:
// no second without sound, and no sample at or past full scale.
TEST(Tune, NeverSilentForASecondAndNeverClips) {
  const double seconds = 45.0;
  const XmRendering r = xm_render(tune(), seconds);
  const size_t rate = soundkit_mix::sample_rate;
  ASSERT_EQ(r.stereo.size(), static_cast<size_t>(seconds * rate) * 2);

  const double audible = 0.01;  // -40 dB of full scale
  size_t quiet_run = 0, longest_quiet = 0;
  double peak = 0.0;
  for (size_t frame = 0; frame < r.stereo.size() / 2; ++frame) {
    const double v = std::fmax(std::fabs(r.stereo[2 * frame]), std::fabs(r.stereo[2 * frame + 1]));
    peak = std::fmax(peak, v);
    quiet_run = v < audible ? quiet_run + 1 : 0;
    longest_quiet = std::max(longest_quiet, quiet_run);
  }
  EXPECT_LT(longest_quiet, rate) << "frames below -40 dB in a row";
  EXPECT_LT(peak, 1.0);
}

}  // namespace
