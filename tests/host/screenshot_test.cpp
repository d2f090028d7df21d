#include <gtest/gtest.h>

#include <stdlib.h>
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

// The installed launcher names the folder it was started in: screenshots go
// there, whatever the working directory, and the title names the path.
TEST(Screenshot, GoesToTheFolderTheEnvironmentNames) {
  const std::string dir = temp_dir();
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  // A working directory that takes no file, as the installed data folder.
  ASSERT_EQ(chdir("/proc"), 0);
  ASSERT_EQ(setenv("KELVAR_SCREENSHOTS", dir.c_str(), 1), 0);
  std::vector<uint8_t> pixels(vga_bytes, 7), palette(768, 200);
  std::string error;
  EXPECT_EQ(save_screenshot(pixels.data(), palette.data(), &error), dir + "/kelvar-0001.png")
      << error;
  EXPECT_TRUE(exists(dir + "/kelvar-0001.png"));
  // Empty is the same as unset: the working directory.
  ASSERT_EQ(setenv("KELVAR_SCREENSHOTS", "", 1), 0);
  EXPECT_EQ(save_screenshot(pixels.data(), palette.data(), &error), "");
  EXPECT_FALSE(exists("/proc/kelvar-0001.png"));
  unsetenv("KELVAR_SCREENSHOTS");
  ASSERT_EQ(chdir(here), 0);
}

}  // namespace
