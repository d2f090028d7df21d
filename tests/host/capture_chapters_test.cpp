// The program's captures as a person finds their way in them: a chapter
// for each part the capture holds, starting at the first frame that shows
// it, the show's name in the tags, and both streams the ones to play; read
// back with FFmpeg's libraries.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "show/show.h"
#include "tests/host/kelvar_child.h"
#include "tests/host/media_file.h"

namespace {

const std::string data_dir = KELVAR_SOURCE_DIR "/data";

struct chapter_case {
  const char* file;
  std::vector<std::string> options;
  int frame_num, frame_den;         // the video's time base
  std::vector<media_chapter> want;  // start and end in video frames
};

TEST(CaptureChapters, EachPartIsAChapterAndTheShowIsNamed) {
  const std::string dir = temp_dir();
  // At the display's rate a frame is a refresh: the torus part starts at
  // refresh 806, the tunnel at 1476, the show ends at 2076. At 60 frames a
  // second a part starts at the first frame that shows it: refresh 670 after
  // the torus part's start falls in frame 573.57, so frame 574 is the
  // tunnel's first. Unpaced, the torus part takes no time and has no
  // chapter.
  const chapter_case cases[] = {
      {"whole.mkv",
       {},
       359200,
       25175000,
       {{"Pictures", 0, 806}, {"Torus", 806, 1476}, {"Tunnel", 1476, 2076}}},
      {"whole.mp4",
       {},
       359200,
       25175000,
       {{"Pictures", 0, 806}, {"Torus", 806, 1476}, {"Tunnel", 1476, 2076}}},
      {"torus.mkv",
       {"--part", "torus", "--capture-fps", "60"},
       1,
       60,
       {{"Torus", 0, 574}, {"Tunnel", 574, 1088}}},
      {"unpaced.mp4", {"--part", "torus", "--unpaced"}, 359200, 25175000, {{"Tunnel", 0, 600}}},
      {"tunnel.webm", {"--part", "tunnel", "--capture-fps", "30"}, 1, 30, {{"Tunnel", 0, 257}}},
      // Cut short, the last chapter ends with the file: a key at refresh
      // 1600 ends it there, in every container; a range from refresh 700 (the capture's frame
      // 0) to the torus part's end, or to refresh 1600, ends where the
      // range does.
      {"key.mkv",
       {"--key-at", "1600"},
       359200,
       25175000,
       {{"Pictures", 0, 806}, {"Torus", 806, 1476}, {"Tunnel", 1476, 1600}}},
      {"key.webm",
       {"--key-at", "1600", "--capture-fps", "30"},
       1,
       30,
       {{"Pictures", 0, 346}, {"Torus", 346, 632}, {"Tunnel", 632, 685}}},
      {"key.mp4",
       {"--key-at", "1600"},
       359200,
       25175000,
       {{"Pictures", 0, 806}, {"Torus", 806, 1476}, {"Tunnel", 1476, 1600}}},
      // With the timecode track beside the chapter track.
      {"timecode.mp4",
       {"--key-at", "1600", "--capture-timecode"},
       359200,
       25175000,
       {{"Pictures", 0, 806}, {"Torus", 806, 1476}, {"Tunnel", 1476, 1600}}},
      {"range.mp4",
       {"--from", "700", "--to", "torus"},
       359200,
       25175000,
       {{"Pictures", 0, 107}, {"Torus", 107, 777}}},
      {"range.mkv", {"--from", "1500", "--to", "1600"}, 359200, 25175000, {{"Tunnel", 0, 101}}},
  };
  std::vector<child_process> runs;
  for (const chapter_case& c : cases) {
    std::vector<std::string> args{"--capture", dir + "/" + c.file, "--capture-size", "16x16"};
    args.insert(args.end(), c.options.begin(), c.options.end());
    runs.push_back(start_kelvar(args, data_dir));
  }
  for (size_t i = 0; i < runs.size(); ++i) {
    const chapter_case& c = cases[i];
    SCOPED_TRACE(c.file);
    const program_run r = finish_child(runs[i]);
    ASSERT_EQ(r.status, 1) << r.err;
    const media_file m = read_media(dir + "/" + c.file);
    ASSERT_EQ(m.error, "");
    // Times as the container keeps them: Matroska to the nanosecond, MP4's
    // chapter track to the millisecond.
    ASSERT_EQ(m.chapters.size(), c.want.size());
    for (size_t k = 0; k < c.want.size(); ++k) {
      const media_chapter& got = m.chapters[k];
      const media_chapter& want = c.want[k];
      const double unit = static_cast<double>(got.time_base_num) / got.time_base_den;
      const double frame = static_cast<double>(c.frame_num) / c.frame_den;
      EXPECT_EQ(got.title, want.title);
      EXPECT_LE(std::fabs(static_cast<double>(got.start) * unit - want.start * frame),
                unit / 2 + 1e-12)
          << want.title << " starts at " << got.start << " x " << unit << " s";
      EXPECT_LE(std::fabs(static_cast<double>(got.end) * unit - want.end * frame), unit / 2 + 1e-12)
          << want.title << " ends at " << got.end << " x " << unit << " s";
    }
    // The show's name and version, as its banner prints them.
    EXPECT_EQ(m.tags.at("title"), "Kelvar Demo OS v0.1");
    EXPECT_NE(std::string(demo_banner).find(m.tags.at("title")), std::string::npos);
    EXPECT_EQ(m.tags.at("artist"), "Kelvar");
    EXPECT_EQ(m.tags.at("comment"), "Kelvar Demo OS v0.1 - a Kelvar production");
    const media_stream* v = m.find("video");
    const media_stream* a = m.find("audio");
    ASSERT_TRUE(v && a);
    EXPECT_TRUE(v->is_default);
    EXPECT_TRUE(a->is_default);
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
