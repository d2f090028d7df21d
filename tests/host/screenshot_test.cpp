#include <gtest/gtest.h>
#include <png.h>

#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "framework/vga.h"
#include "host/window/screenshot.h"
#include "tests/framework/machine.h"
#include "tests/support/read_file.h"

namespace {

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// What libpng reads back from a file: its picture, palette and the pixel
// shape it states.
struct read_png {
  bool ok = false;
  png_uint_32 width = 0, height = 0;
  int colour_type = -1;
  std::vector<uint8_t> pixels, palette;
  bool has_phys = false;
  png_uint_32 per_unit_x = 0, per_unit_y = 0;
  int unit = -1;
};

// libpng reads from the file's bytes in memory.
struct png_source {
  std::string bytes;
  size_t at = 0;
};

void read_from_memory(png_structp png, png_bytep data, png_size_t n) {
  auto* in = static_cast<png_source*>(png_get_io_ptr(png));
  if (n > in->bytes.size() - in->at) png_error(png, "short file");
  std::memcpy(data, in->bytes.data() + in->at, n);
  in->at += n;
}

read_png read_back(const std::string& path) {
  png_source in{read_file(path)};
  read_png r;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    return {};
  }
  png_set_read_fn(png, &in, read_from_memory);
  png_read_info(png, info);
  int depth = 0;
  png_get_IHDR(png, info, &r.width, &r.height, &depth, &r.colour_type, nullptr, nullptr, nullptr);
  png_colorp plte = nullptr;
  int entries = 0;
  png_get_PLTE(png, info, &plte, &entries);
  for (int i = 0; i < entries; ++i)
    r.palette.insert(r.palette.end(), {plte[i].red, plte[i].green, plte[i].blue});
  r.has_phys = png_get_pHYs(png, info, &r.per_unit_x, &r.per_unit_y, &r.unit) != 0;
  r.pixels.resize(static_cast<size_t>(r.width) * r.height);
  for (png_uint_32 y = 0; y < r.height; ++y) png_read_row(png, &r.pixels[y * r.width], nullptr);
  png_destroy_read_struct(&png, &info, nullptr);
  r.ok = true;
  return r;
}

// The picture and palette of a screenshot: every index and colour differs
// from its neighbours, so a shifted row or entry shows.
std::vector<uint8_t> test_pixels() {
  std::vector<uint8_t> p(vga_bytes);
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i * 7 + i / vga_width);
  return p;
}
std::vector<uint8_t> test_palette() {
  std::vector<uint8_t> p(768);
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(i * 5 + 3);
  return p;
}

// Screenshots go into the folder given, wherever the program runs, take
// the first free number there and never touch an existing file.
TEST(Screenshot, SavesIntoItsFolderAtTheFirstFreeNumberAndKeepsOtherFiles) {
  const std::string dir = temp_dir();
  const std::string elsewhere = temp_dir();
  char here[4096];
  ASSERT_NE(getcwd(here, sizeof here), nullptr);
  ASSERT_EQ(chdir(elsewhere.c_str()), 0);
  std::ofstream(dir + "/kelvar-0002.png") << "mine";
  const std::vector<uint8_t> pixels = test_pixels(), palette = test_palette();
  std::string error;
  EXPECT_EQ(save_screenshot(dir, pixels.data(), palette.data(), &error), dir + "/kelvar-0001.png")
      << error;
  EXPECT_EQ(save_screenshot(dir + "/", pixels.data(), palette.data(), &error),
            dir + "/kelvar-0003.png")
      << error;
  EXPECT_EQ(read_file(dir + "/kelvar-0002.png"), "mine");
  EXPECT_FALSE(exists(elsewhere + "/kelvar-0001.png"));
  ASSERT_EQ(chdir(here), 0);
}

// The file is the picture and palette exactly, 8-bit indexed, and states
// pixels 5 wide by 6 high (6 a unit across, 5 down), so it shows at 4:3.
TEST(Screenshot, IsTheIndexedPictureWithItsPaletteAndTheVgaPixelShape) {
  const std::string dir = temp_dir();
  const std::vector<uint8_t> pixels = test_pixels(), palette = test_palette();
  std::string error;
  const std::string path = save_screenshot(dir, pixels.data(), palette.data(), &error);
  ASSERT_FALSE(path.empty()) << error;
  const read_png r = read_back(path);
  ASSERT_TRUE(r.ok);
  EXPECT_EQ(r.width, static_cast<png_uint_32>(vga_width));
  EXPECT_EQ(r.height, static_cast<png_uint_32>(vga_height));
  EXPECT_EQ(r.colour_type, PNG_COLOR_TYPE_PALETTE);
  EXPECT_EQ(r.pixels, pixels);
  EXPECT_EQ(r.palette, palette);
  ASSERT_TRUE(r.has_phys);
  EXPECT_EQ(r.per_unit_x, 6u);
  EXPECT_EQ(r.per_unit_y, 5u);
  EXPECT_EQ(r.unit, PNG_RESOLUTION_UNKNOWN);
}

TEST(Screenshot, AFolderThatTakesNoFileGivesTheReason) {
  std::vector<uint8_t> pixels(vga_bytes), palette(768);
  std::string error;
  // Not even root can create a file in /proc.
  EXPECT_EQ(save_screenshot("/proc", pixels.data(), palette.data(), &error), "");
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(exists("/proc/kelvar-0001.png"));
  EXPECT_EQ(save_screenshot("/no/such/folder", pixels.data(), palette.data(), &error), "");
  EXPECT_EQ(error, "No such file or directory");
}

}  // namespace
