// The show's music as committed in data/: it is what the generator makes,
// both open players load it cleanly, it sounds through the whole show and
// it has died away when the show ends.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "framework/soundkit_mix.h"
#include "tests/music/xmp_loader.h"
#include "tests/support/read_file.h"
#include "tools/music/xm_render.h"

namespace {

const std::string committed = std::string(KELVAR_SOURCE_DIR) + "/data/SCEESIK.XM";

// The show without a key: 2076 refreshes of 359200 / 25175000 s, 29.62 s.
constexpr size_t show_frames = 2076ull * 359200 * soundkit_mix::sample_rate / 25175000;
constexpr double show_seconds = static_cast<double>(show_frames) / soundkit_mix::sample_rate;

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

// One pass of the song is 264 rows of 0.12 s: it outlasts the show by
// 2 s, so the show never hears it start again.
TEST(Tune, LoadsCleanlyInBothPlayersAndLastsTheShow) {
  const XmRendering r = xm_render(tune(), 0.0);
  ASSERT_TRUE(r.loaded);
  for (const std::string& line : r.log) ADD_FAILURE() << "libopenmpt: " << line;
  EXPECT_GE(r.channels, 8);
  EXPECT_NEAR(r.duration_seconds, 31.68, 1e-6);

  const XmpModuleFacts x = xmp_facts(tune());
  ASSERT_EQ(x.load_result, 0);
  EXPECT_EQ(x.channels, r.channels);
  EXPECT_NEAR(x.duration_ms / 1000.0, r.duration_seconds, 0.05);
}

// Rendered at the sound kit's settings for as long as the show: no second
// without sound, and no sample at or past full scale.
TEST(Tune, NeverSilentForASecondAndNeverClips) {
  const XmRendering r = xm_render(tune(), show_seconds);
  const size_t rate = soundkit_mix::sample_rate;
  ASSERT_EQ(r.stereo.size(), show_frames * 2);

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

// The last chord, struck at 27.84 s, grows quieter 200 ms by 200 ms from
// 28.6 s on (its last echo is in by then), and the show's last 100 ms are
// silence to the bit: the music never stops at full level, and a stop at
// the show's end, which fades the last milliseconds, leaves the samples as
// they are.
TEST(Tune, TheLastChordDiesAwayBeforeTheShowEnds) {
  const XmRendering r = xm_render(tune(), show_seconds);
  ASSERT_EQ(r.stereo.size(), show_frames * 2);
  const size_t rate = soundkit_mix::sample_rate;
  const size_t window = rate / 5;
  EXPECT_GT(xm_level(r.stereo, rate * 2784 / 100, rate * 2784 / 100 + window).peak, 0.5);
  double before = 1.0;
  for (size_t at = rate * 286 / 10; at + window <= show_frames - rate / 10; at += window) {
    const double rms = xm_level(r.stereo, at, at + window).rms;
    EXPECT_LT(rms, before) << "louder at " << static_cast<double>(at) / rate << " s";
    before = rms;
  }
  EXPECT_EQ(xm_level(r.stereo, show_frames - rate / 10, show_frames).peak, 0.0);
}

}  // namespace
