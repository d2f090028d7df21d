#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>

#include "tests/framework/machine.h"

namespace {

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Program, HeadlessRunCompletesWithStatus1WithoutDisplayOrSound) {
  const program_run r = run_kelvar({"--headless"}, temp_dir());
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out.rfind("\r\nKelvar Demo OS v0.1\r\n\n", 0), 0u);
}

TEST(Program, WithoutADisplayTheShowSaysSoAndPlaysHeadless) {
  const program_run r = run_kelvar({}, temp_dir());
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("kelvar: no display could be opened"), std::string::npos) << r.err;
  EXPECT_NE(r.out.find("Thanks for watching"), std::string::npos);
}

TEST(Program, DumpFramesWritesEveryScanOutAndItsList) {
  const std::string dir = temp_dir();
  const program_run r = run_kelvar({"--dump-frames", "out"}, dir);
  ASSERT_EQ(r.status, 1) << r.err;
  std::istringstream tsv(read_file(dir + "/out/frames.tsv"));
  std::string line;
  std::getline(tsv, line);
  EXPECT_EQ(line, "refresh\tpart\tstep\tfile");
  int rows = 0;
  while (std::getline(tsv, line)) {
    ++rows;
    // Without the module the show is the tunnel alone: refresh n shows the
    // tunnel while frame n - 1 is being presented.
    std::ostringstream want;
    char file[16];
    std::snprintf(file, sizeof file, "%05d.png", rows);
    want << rows << "\ttunnel\t" << rows - 1 << "\t" << file;
    ASSERT_EQ(line, want.str());
    struct stat st;
    ASSERT_EQ(stat((dir + "/out/" + file).c_str(), &st), 0) << file;
  }
  EXPECT_EQ(rows, 600);
  // An 8-bit indexed PNG: colour type 3, depth 8, 320 x 200.
  const std::string png = read_file(dir + "/out/00100.png");
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(static_cast<unsigned char>(png[19]), 320 & 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(png[23]), 200);
  EXPECT_EQ(png[24], 8);
  EXPECT_EQ(png[25], 3);
}

TEST(Program, CommandLineMistakesAndHelp) {
  const program_run help = run_kelvar({"--help"}, temp_dir());
  EXPECT_EQ(help.status, 1);
  EXPECT_NE(help.out.find("--dump-frames DIR"), std::string::npos);

  const program_run unknown = run_kelvar({"--bogus"}, temp_dir());
  EXPECT_EQ(unknown.status, 0);
  EXPECT_NE(unknown.err.find("--bogus"), std::string::npos);

  const program_run missing = run_kelvar({"--dump-frames"}, temp_dir());
  EXPECT_EQ(missing.status, 0);

  const program_run unwritable = run_kelvar({"--dump-frames", "/proc/kelvar-out"}, temp_dir());
  EXPECT_EQ(unwritable.status, 0);
  EXPECT_NE(unwritable.err.find("/proc/kelvar-out"), std::string::npos);
}

}  // namespace
