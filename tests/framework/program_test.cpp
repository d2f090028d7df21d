#include <gtest/gtest.h>

#include <sys/stat.h>
#include <map>
#include <sstream>
#include <string>

#include "tests/framework/machine.h"
#include "tests/support/read_file.h"

namespace {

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
  std::map<std::string, int> per_part;
  while (std::getline(tsv, line)) {
    ++rows;
    // Without the picture files and the module the show still runs all
    // three parts; each row names its refresh and its file.
    std::istringstream fields(line);
    std::string refresh, part, step, file;
    std::getline(fields, refresh, '\t');
    std::getline(fields, part, '\t');
    std::getline(fields, step, '\t');
    std::getline(fields, file);
    char want_file[16];
    std::snprintf(want_file, sizeof want_file, "%05d.png", rows);
    ASSERT_EQ(refresh, std::to_string(rows));
    ASSERT_EQ(file, want_file);
    ++per_part[part];
    struct stat st;
    ASSERT_EQ(stat((dir + "/out/" + file).c_str(), &st), 0) << file;
  }
  EXPECT_EQ(per_part,
            (std::map<std::string, int>{{"pictures", 806}, {"torus", 670}, {"tunnel", 600}}));
  // An 8-bit indexed PNG: colour type 3, depth 8, 320 x 200.
  const std::string png = read_file(dir + "/out/00100.png");
  ASSERT_GT(png.size(), 26u);
  EXPECT_EQ(png.substr(1, 3), "PNG");
  EXPECT_EQ(static_cast<unsigned char>(png[19]), 320 & 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(png[23]), 200);
  EXPECT_EQ(png[24], 8);
  EXPECT_EQ(png[25], 3);
}

TEST(Program, ADumpFromALaterPartKeepsTheWholeShowsRefreshNumbers) {
  const std::string dir = temp_dir();
  ASSERT_EQ(run_kelvar({"--part", "tunnel", "--dump-frames", "out"}, dir).status, 1);
  std::istringstream tsv(read_file(dir + "/out/frames.tsv"));
  std::string header, first;
  std::getline(tsv, header);
  std::getline(tsv, first);
  EXPECT_EQ(first, "1477\ttunnel\t0\t01477.png");
}

TEST(Program, CommandLineMistakesAndHelp) {
  const program_run help = run_kelvar({"--help"}, temp_dir());
  EXPECT_EQ(help.status, 1);
  EXPECT_NE(help.out.find("--dump-frames DIR"), std::string::npos);

  const program_run unknown = run_kelvar({"--bogus"}, temp_dir());
  EXPECT_EQ(unknown.status, 0);
  EXPECT_NE(unknown.err.find("--bogus"), std::string::npos);

  const program_run sideways = run_kelvar({"--part", "sideways"}, temp_dir());
  EXPECT_EQ(sideways.status, 0);
  EXPECT_NE(sideways.err.find("--part"), std::string::npos);

  const program_run looped = run_kelvar({"--capture", "x.mkv", "--loop"}, temp_dir());
  EXPECT_EQ(looped.status, 0);
  EXPECT_NE(looped.err.find("--loop"), std::string::npos);

  const program_run missing = run_kelvar({"--dump-frames"}, temp_dir());
  EXPECT_EQ(missing.status, 0);

  const program_run unwritable = run_kelvar({"--dump-frames", "/proc/kelvar-out"}, temp_dir());
  EXPECT_EQ(unwritable.status, 0);
  EXPECT_NE(unwritable.err.find("/proc/kelvar-out"), std::string::npos);
}

}  // namespace
