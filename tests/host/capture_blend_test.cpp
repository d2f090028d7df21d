// The program's 60 fps captures with and without --capture-blend, read back
// from lossless files and compared with a capture at the show's own rate,
// whose every frame is one scan-out.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/host/kelvar_child.h"
#include "tests/host/media_file.h"

namespace {

const std::string data_dir = KELVAR_SOURCE_DIR "/data";

std::vector<std::string> pictures_of(const std::string& path) {
  std::vector<std::string> pictures;
  const media_file m = read_media(path, [&](const std::string& rgb) { pictures.push_back(rgb); });
  EXPECT_EQ(m.error, "") << path;
  return pictures;
}

// a and b mixed with a's share in 65536ths, rounded to the nearest.
std::string mix(const std::string& a, const std::string& b, uint32_t share) {
  std::string out(a.size(), '\0');
  for (size_t i = 0; i < a.size(); ++i)
    out[i] = static_cast<char>((share * static_cast<uint8_t>(a[i]) +
                                (65536 - share) * static_cast<uint8_t>(b[i]) + 32768) >>
                               16);
  return out;
}

TEST(CaptureBlend, SixtyFramesASecondMixTheRefreshesEachCoversOrPickTheOneOnScreen) {
  const std::string dir = temp_dir();
  // Refreshes 1600 to 1608: nine scan-outs of the tunnel, every one moving.
  const std::vector<std::string> range = {"--from", "1600",           "--to",
                                          "1608",   "--capture-size", "native"};
  const auto capture = [&](const std::string& name, std::vector<std::string> more) {
    std::vector<std::string> args = {"--capture", dir + "/" + name};
    args.insert(args.end(), range.begin(), range.end());
    args.insert(args.end(), more.begin(), more.end());
    return start_kelvar(args, data_dir);
  };
  const child_process runs[] = {capture("scanouts.mkv", {}),
                                capture("picked.mkv", {"--capture-fps", "60"}),
                                capture("blended.mkv", {"--capture-fps", "60", "--capture-blend"})};
  for (const child_process& c : runs) {
    const program_run r = finish_child(c);
    ASSERT_EQ(r.status, 1) << r.err;
  }
  const std::vector<std::string> scan = pictures_of(dir + "/scanouts.mkv");
  const std::vector<std::string> picked = pictures_of(dir + "/picked.mkv");
  const std::vector<std::string> blended = pictures_of(dir + "/blended.mkv");
  ASSERT_EQ(scan.size(), 9u);
  // Nine refreshes last 9 * 359200 / 25175000 s = 0.1284 s: 7.7 frames, so 8.
  ASSERT_EQ(picked.size(), 8u);
  ASSERT_EQ(blended.size(), 8u);
  for (size_t i = 0; i + 1 < scan.size(); ++i) ASSERT_NE(scan[i], scan[i + 1]) << i;

  // Without the blend, frame n is the scan-out on screen at n / 60 s (the
  // k-th lasts from (k - 1) to k times 359200 / 25175000 s), unchanged.
  for (uint64_t n = 0; n < picked.size(); ++n)
    EXPECT_EQ(picked[n], scan[n * 25175000 / (60 * 359200)]) << n;

  // A refresh lasts T = 0.0142681 s, a frame 1/60 s. Frame 0 covers the
  // first scan-out up to T (60 T = 0.856087 of it, 56104.7 in 65536ths,
  // rounded down) and the second after; frame 1 covers the second up to 2 T
  // (120 T - 1 = 0.712174, 46673.2) and the third after.
  EXPECT_EQ(blended[0], mix(scan[0], scan[1], 56104));
  EXPECT_EQ(blended[1], mix(scan[1], scan[2], 46673));
  // The last frame, from 7/60 s, starts in the ninth refresh and runs past
  // the capture's end: the ninth stays on screen for all of it.
  EXPECT_EQ(blended[7], scan[8]);
  std::filesystem::remove_all(dir);
}

}  // namespace
