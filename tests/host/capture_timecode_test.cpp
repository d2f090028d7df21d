// The program's timecode tracks, read back with FFmpeg's libraries: a cue
// a frame naming the refresh on screen at its start, its part and step, in
// each format's own subtitle codec.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/host/kelvar_child.h"
#include "tests/host/media_cues.h"
#include "tests/host/media_file.h"

namespace {

const std::string data_dir = KELVAR_SOURCE_DIR "/data";

struct cue_case {
  const char* file;
  std::vector<std::string> options;
  double frame_seconds;
  std::vector<std::string> first;  // the first cues' texts, a frame each
};

TEST(CaptureTimecode, EachFrameIsACueNamingItsRefreshPartAndStep) {
  const std::string dir = temp_dir();
  // Refreshes 1474 to 1480 hold the torus part's last (its steps from 0 at
  // refresh 807) and the tunnel's first (refresh 1477, step 0), as the
  // frame dump lists them. At 60 fps frame n shows the refresh on screen at
  // n / 60 s: frame 3 starts at 0.0500 s, in the fourth refresh (from
  // 3 * 0.014268 = 0.0428 s), so the first five frames show the same
  // refreshes as at the display's rate.
  const std::vector<std::string> at_display = {
      "refresh 1474, torus, step 668", "refresh 1475, torus, step 669",
      "refresh 1476, torus, step 670", "refresh 1477, tunnel, step 0",
      "refresh 1478, tunnel, step 1"};
  const cue_case cases[] = {
      {"display.mkv", {}, 359200.0 / 25175000, at_display},
      {"sixty.mp4", {"--capture-fps", "60"}, 1.0 / 60, at_display},
      {"blended.webm", {"--capture-fps", "60", "--capture-blend"}, 1.0 / 60, {}},
  };
  for (const cue_case& c : cases) {
    std::vector<std::string> args = {"--capture",
                                     dir + "/" + c.file,
                                     "--capture-timecode",
                                     "--from",
                                     "1474",
                                     "--to",
                                     "1480",
                                     "--capture-size",
                                     "native"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const program_run r = finish_child(start_kelvar(args, data_dir));
    ASSERT_EQ(r.status, 1) << c.file << r.err;
    const std::vector<media_cue> cues = read_cues(dir + "/" + c.file);
    // The file reads whole beside its timecode track: its pictures and its
    // sound, a cue a picture, the cues ending with the pictures.
    const media_file m = read_media(dir + "/" + c.file);
    ASSERT_EQ(m.error, "") << c.file;
    const media_stream* v = m.find("video");
    const media_stream* a = m.find("audio");
    const media_stream* t = m.find("subtitle");
    ASSERT_TRUE(v && a && t) << c.file;
    ASSERT_EQ(cues.size(), static_cast<size_t>(v->frames)) << c.file;
    EXPECT_NEAR(t->end, v->end, 0.0011) << c.file;
    for (size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(cues[i].text, c.first[i]) << c.file;
    for (size_t i = 0; i < cues.size(); ++i)
      EXPECT_NEAR(cues[i].start - cues[0].start, static_cast<double>(i) * c.frame_seconds, 0.0011)
          << c.file << " cue " << i;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
