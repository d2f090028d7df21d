#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "framework/vga.h"
#include "host/window/screenshot.h"
#include "tests/framework/machine.h"

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// Screenshots take the first free number and never touch an existing file.
TEST(Screenshot, TakesTheFirstFreeNumberAndKeepsOtherFiles) {
  const std::string dir = temp_dir();
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(dir.c_str()), 0);
  std::ofstream("kelvar-0002.png") << "mine";
  std::vector<uint8_t> pixels(vga_bytes, 7), palette(768, 200);
  std::string error;
  EXPECT_EQ(save_screenshot(pixels.data(), palette.data(), &error), "kelvar-0001.png") << error;
  EXPECT_EQ(save_screenshot(pixels.data(), palette.data(), &error), "kelvar-0003.png") << error;
  std::ifstream kept("kelvar-0002.png");
  std::string text;
  kept >> text;
  EXPECT_EQ(text, "mine");
  // An 8-bit indexed PNG of 320 x 200.
  std::ifstream png("kelvar-0003.png", std::ios::binary);
  std::string head(26, '\0');
  png.read(head.data(), 26);
  EXPECT_EQ(head.substr(1, 3), "PNG");
  EXPECT_EQ(static_cast<unsigned char>(head[19]), 320 & 0xFF);
  EXPECT_EQ(static_cast<unsigned char>(head[23]), 200);
  EXPECT_EQ(head[25], 3);
  ASSERT_EQ(chdir(here), 0);
}

TEST(Screenshot, AFolderThatTakesNoFileGivesTheReason) {
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  // Not even root can create a file here.
  ASSERT_EQ(chdir("/proc"), 0);
  std::vector<uint8_t> pixels(vga_bytes), palette(768);
  std::string error;
  EXPECT_EQ(save_screenshot(pixels.data(), palette.data(), &error), "");
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(exists("/proc/kelvar-0001.png"));
  ASSERT_EQ(chdir(here), 0);
}

}  // namespace
