#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <vector>

#include "framework/pcclock.h"
#include "framework/vga.h"
#include "pictures/picture_part.h"
#include "tests/framework/machine.h"
#include "tests/pictures/picture_files.h"
#include "tests/pictures/scanout_log.h"

namespace {

class StillPicture : public ::testing::Test {
 protected:
  void SetUp() override {
    start_show_machine();
    std::memset(vga_memory() + bytestocopy, 0x5A, vga_bytes - bytestocopy);
  }
  void TearDown() override { tear_down_show(); }

  // Entry 255 made something other than white, to see who sets it.
  static void tint_entry_255() {
    outp(vga_port_dac_write_index, 255);
    for (uint8_t c : {1, 2, 3}) outp(vga_port_dac_data, c);
  }

  static std::vector<uint8_t> colour_table() {
    const uint8_t* dac = &vga_dac()[0].r;
    return {dac, dac + 768};
  }

  // Shows file as the still it is, and checks that every one of its 151
  // retraces showed image and colours, rows 197-199 untouched.
  static void show_and_check(const char* file, const std::vector<uint8_t>& image,
                             const std::vector<uint8_t>& colours) {
    log_scanouts();
    const uint64_t start = pc_tick_index();
    demo(file, 150);
    EXPECT_EQ(pc_tick_index() - start, 151u) << file;
    ASSERT_EQ(scanouts().size(), 151u) << file;
    const uint64_t bottom = hash_of(std::vector<uint8_t>(3 * 320, 0x5A));
    for (size_t i = 0; i < scanouts().size(); ++i) {
      const scanout& s = scanouts()[i];
      ASSERT_EQ(s.shown, shown_hash(image)) << file << " retrace " << i + 1;
      ASSERT_EQ(s.colours, hash_of(colours)) << file << " retrace " << i + 1;
      ASSERT_EQ(s.bottom, bottom) << file << " retrace " << i + 1;
    }
    EXPECT_EQ(std::vector<uint8_t>(pic, pic + vga_bytes), image) << file;
    EXPECT_EQ(colour_table(), colours) << file;
  }
};

TEST_F(StillPicture, ShowsTheFilesPixelsUnderItsPaletteWithEntry255White) {
  scratch_dir dir;
  const dgf_picture a = test_picture(2);
  write_dgf("2.dgf", a);
  show_and_check("2.dgf", a.pixels, shown_palette(a));
}

TEST_F(StillPicture, AMissingFileShowsThePreviousPictureAgain) {
  // Nothing is written to the colour table, entry 255 neither.
  scratch_dir dir;
  const dgf_picture a = test_picture(2);
  write_dgf("2.dgf", a);
  demo("2.dgf", 150);
  tint_entry_255();
  std::vector<uint8_t> colours = shown_palette(a);
  colours[765] = 1;
  colours[766] = 2;
  colours[767] = 3;
  show_and_check("3.dgf", a.pixels, colours);
}

TEST_F(StillPicture, AShortFileGivesWhatItHoldsAndKeepsTheRest) {
  const dgf_picture a = test_picture(2), b = test_picture(3);
  const struct {
    const char* what;
    size_t bytes;
    size_t entries;  // whole palette entries in the file
    size_t pixels;
  } cases[] = {
      {"header only", 5, 0, 0},
      {"cut inside entry 100", 10 + 301, 100, 0},
      {"palette and no pixels", 778, 256, 0},
      {"cut after 1000 pixels", 778 + 1000, 256, 1000},
      {"one pixel short", dgf_file_bytes - 1, 256, 63999},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    scratch_dir dir;
    write_dgf("2.dgf", a);
    write_dgf("3.dgf", b, c.bytes);
    demo("2.dgf", 150);
    tint_entry_255();

    std::vector<uint8_t> image = a.pixels, colours = shown_palette(a);
    std::copy(b.pixels.begin(), b.pixels.begin() + static_cast<long>(c.pixels), image.begin());
    const std::vector<uint8_t> b_colours = shown_palette(b);
    std::copy(b_colours.begin(),
              b_colours.begin() + static_cast<long>(3 * std::min<size_t>(c.entries, 255)),
              colours.begin());
    show_and_check("3.dgf", image, colours);
  }
}

TEST_F(StillPicture, AFileThatCannotBeReadIsSkippedAsAMissingOne) {
  // Only a regular file is read: a directory, or a FIFO nobody writes to
  // (whose open would otherwise wait for ever), leaves the colour table as
  // a missing file does, entry 255 included.
  for (const bool fifo : {false, true}) {
    SCOPED_TRACE(fifo ? "FIFO" : "directory");
    scratch_dir dir;
    const dgf_picture a = test_picture(2);
    write_dgf("2.dgf", a);
    if (fifo)
      ASSERT_EQ(mkfifo("3.dgf", 0644), 0);
    else
      std::filesystem::create_directory("3.dgf");
    demo("2.dgf", 150);
    tint_entry_255();
    std::vector<uint8_t> colours = shown_palette(a);
    colours[765] = 1;
    colours[766] = 2;
    colours[767] = 3;
    show_and_check("3.dgf", a.pixels, colours);
  }
}

}  // namespace
