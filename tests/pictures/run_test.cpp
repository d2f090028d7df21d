#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/keyboard.h"
#include "framework/pcclock.h"
#include "framework/vga.h"
#include "pictures/picture_part.h"
#include "tests/framework/machine.h"
#include "tests/pictures/glow_reference.h"
#include "tests/pictures/picture_files.h"
#include "tests/pictures/scanout_log.h"

namespace {

// The glow's colours: the table pal1 leaves on the machine's DAC (its
// entries are stated in palette_test.cpp), which is then put back as it was,
// so that the part starts from the machine the test set up.
std::vector<uint8_t> glow_colours() {
  const auto table = [] {
    std::vector<uint8_t> bytes;
    for (int e = 0; e < 256; ++e)
      bytes.insert(bytes.end(), {vga_dac()[e].r, vga_dac()[e].g, vga_dac()[e].b});
    return bytes;
  };
  const std::vector<uint8_t> before = table();
  pal1();
  const std::vector<uint8_t> colours = table();
  outp(vga_port_dac_write_index, 0);
  for (const uint8_t c : before) outp(vga_port_dac_data, c);
  return colours;
}

struct seen {
  uint64_t shown, colours;
};

// What each of the 806 retraces shows when files[i] is (i + 1).dgf, null
// where that file is missing: the glow palette, one retrace, the glow's
// own first retrace, 200 glow frames, then 151 retraces of each still.
std::vector<seen> expected_run(const dgf_picture* const (&files)[5]) {
  std::vector<seen> run;
  std::vector<uint8_t> pixels(vga_bytes, 0);
  uint64_t colours = hash_of(glow_colours());
  run.push_back({shown_hash(pixels), colours});
  run.push_back({shown_hash(pixels), colours});
  if (files[0]) pixels = files[0]->pixels;
  reference_glow glow;
  for (int f = 0; f < 200; ++f) {
    glow.frame(pixels.data());
    run.push_back({shown_hash(glow.heat), colours});
  }
  for (int k = 1; k < 5; ++k) {
    if (files[k]) {
      pixels = files[k]->pixels;
      colours = hash_of(shown_palette(*files[k]));
    }
    for (int i = 0; i < 151; ++i) run.push_back({shown_hash(pixels), colours});
  }
  return run;
}

// A picture to glow over: lit in patches, dark between them.
dgf_picture glow_picture() {
  dgf_picture p = test_picture(1);
  for (size_t i = 0; i < p.pixels.size(); ++i)
    if ((i % 320 / 13 + i / 320 / 9) % 2 != 0) p.pixels[i] = 0;
  return p;
}

class PicturePart : public ::testing::Test {
 protected:
  void SetUp() override {
    start_show_machine();
    std::memset(pic, 0, sizeof pic);  // as at program start
    // Rows the part never draws: marked, to see that they stay so.
    std::memset(vga_memory() + bytestocopy, 0x5A, vga_bytes - bytestocopy);
    log_scanouts();
  }
  void TearDown() override { tear_down_show(); }

  // Runs the part and checks the retraces it showed against want.
  static void run_and_check(const std::vector<seen>& want) {
    const uint64_t start = pc_tick_index();
    EXPECT_EQ(Qmain(), 0);
    EXPECT_EQ(pc_tick_index() - start, 806u);
    ASSERT_EQ(scanouts().size(), 806u);
    const uint64_t bottom = hash_of(std::vector<uint8_t>(3 * 320, 0x5A));
    for (size_t i = 0; i < scanouts().size(); ++i) {
      const scanout& s = scanouts()[i];
      ASSERT_EQ(s.part, "pictures") << i;
      ASSERT_EQ(s.step, i + 1);
      ASSERT_EQ(s.shown, want[i].shown) << "retrace " << i + 1;
      ASSERT_EQ(s.colours, want[i].colours) << "retrace " << i + 1;
      ASSERT_EQ(s.bottom, bottom) << "retrace " << i + 1;
    }
    const uint8_t* screen = vga_memory();
    EXPECT_EQ(std::vector<uint8_t>(screen, screen + vga_bytes), std::vector<uint8_t>(vga_bytes, 0));
  }
};

TEST_F(PicturePart, GlowThenFourStills806RetracesThenABlankScreen) {
  scratch_dir dir;
  const dgf_picture p[5] = {glow_picture(), test_picture(2), test_picture(3), test_picture(4),
                            test_picture(5)};
  for (int k = 0; k < 5; ++k) write_dgf(std::to_string(k + 1) + ".dgf", p[k]);
  const dgf_picture* const files[5] = {&p[0], &p[1], &p[2], &p[3], &p[4]};
  run_and_check(expected_run(files));
}

TEST_F(PicturePart, MissingFilesAreSkippedForTheirWholeTime) {
  // No 1.dgf: 200 glow frames over an all-zero picture, colour 0
  // throughout. No 3.dgf: picture 2 stays for picture 3's time too.
  const dgf_picture p[5] = {glow_picture(), test_picture(2), test_picture(3), test_picture(4),
                            test_picture(5)};
  const struct {
    const char* what;
    bool present[5];
  } cases[] = {
      {"no 1.dgf", {false, true, true, true, true}},
      {"no 3.dgf", {true, true, false, true, true}},
      {"no files", {false, false, false, false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    tear_down_show();
    SetUp();
    scratch_dir dir;
    const dgf_picture* files[5] = {};
    for (int k = 0; k < 5; ++k)
      if (c.present[k]) {
        write_dgf(std::to_string(k + 1) + ".dgf", p[k]);
        files[k] = &p[k];
      }
    run_and_check(expected_run(files));
  }
}

TEST_F(PicturePart, KeysDoNotShortenItAndStayQueued) {
  scratch_dir dir;
  key_press('a');
  key_press_at_tick('b', 100);
  key_press_at_tick('c', 500);
  const uint64_t start = pc_tick_index();
  Qmain();
  EXPECT_EQ(pc_tick_index() - start, 806u);
  EXPECT_EQ(getch(), 'a');
  EXPECT_EQ(getch(), 'b');
  EXPECT_EQ(getch(), 'c');
}

TEST_F(PicturePart, TheShowsOwnPictures) {
  const std::string data = std::string(KELVAR_SOURCE_DIR) + "/data/";
  const dgf_picture p[5] = {read_dgf(data + "1.dgf"), read_dgf(data + "2.dgf"),
                            read_dgf(data + "3.dgf"), read_dgf(data + "4.dgf"),
                            read_dgf(data + "5.dgf")};
  const dgf_picture* const files[5] = {&p[0], &p[1], &p[2], &p[3], &p[4]};
  const std::vector<seen> want = expected_run(files);
  scratch_dir dir;
  for (int k = 1; k <= 5; ++k) {
    const std::string name = std::to_string(k) + ".dgf";
    std::filesystem::copy_file(data + name, name);
  }
  run_and_check(want);
  // Recorded from the first run that matched the rule: the first, a
  // middle and the last glow frame.
  EXPECT_EQ(scanouts()[2].shown, 4221129862242560500u);
  EXPECT_EQ(scanouts()[101].shown, 3684428127481659045u);
  EXPECT_EQ(scanouts()[201].shown, 16402451916758293784u);
}

}  // namespace
