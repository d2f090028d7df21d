// The dump's encoders, with none (the show's thread encodes), one and
// several threads: frames come back in the order handed over, each
// temporary file byte for byte the PNG of its picture, also where a run of
// unchanged frames shares one PNG; a file that cannot be written comes back
// with why, and its neighbours still come back whole.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/dump/dump_encoders.h"
#include "host/dump/png_write.h"
#include "tests/support/read_file.h"
#include "tests/support/temp_dir.h"

namespace {

// Picture k: its own pixels and palette, so each encodes differently.
void draw_picture(int k, uint8_t* pixels, uint8_t* palette) {
  for (int i = 0; i < vga_bytes; ++i) pixels[i] = static_cast<uint8_t>(i / 320 * k + i % 7);
  for (int i = 0; i < 768; ++i) palette[i] = static_cast<uint8_t>(i * 3 + k);
}

std::string png_of_picture(int k) {
  std::vector<uint8_t> pixels(vga_bytes), palette(768), bytes;
  draw_picture(k, pixels.data(), palette.data());
  std::string error;
  EXPECT_TRUE(
      png_encode_indexed(pixels.data(), vga_width, vga_height, palette.data(), &bytes, &error))
      << error;
  return std::string(bytes.begin(), bytes.end());
}

struct handed_back {
  uint64_t tick;
  std::string error;
};

// Hands over frames 0..count-1, frame i showing picture i / 3 (so runs of
// three unchanged frames), written to path_of(i); what came back, in order.
template <class path_fn>
std::vector<handed_back> dump(int threads, int count, path_fn path_of) {
  std::vector<handed_back> back;
  auto take_oldest = [&](bool wait) {
    dump_frame* f = dump_encoders_oldest(wait);
    if (f) {
      back.push_back({f->tick, f->error});
      dump_encoders_release();
    }
    return f != nullptr;
  };
  dump_encoders_start(threads);
  std::shared_ptr<dump_png> last;
  for (int i = 0; i < count; ++i) {
    dump_frame* f = dump_encoders_claim();
    while (!f) {
      take_oldest(true);
      f = dump_encoders_claim();
    }
    draw_picture(i / 3, f->pixels, f->palette);
    f->tick = static_cast<uint64_t>(i);
    f->temp = path_of(i);
    f->encode = i % 3 == 0;
    if (f->encode) last = std::make_shared<dump_png>();
    f->png = last;
    dump_encoders_submit(f);
  }
  while (take_oldest(true)) {
  }
  dump_encoders_stop();
  return back;
}

class DumpEncoders : public testing::TestWithParam<int> {};

TEST_P(DumpEncoders, HandBackEveryFrameInOrderAsThePngOfItsPicture) {
  const std::string dir = temp_dir();
  const int count = 40;
  const std::vector<handed_back> back =
      dump(GetParam(), count, [&](int i) { return dir + "/" + std::to_string(i); });
  ASSERT_EQ(back.size(), static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(back[i].tick, static_cast<uint64_t>(i));
    EXPECT_EQ(back[i].error, "") << i;
    EXPECT_EQ(read_file(dir + "/" + std::to_string(i)), png_of_picture(i / 3)) << i;
  }
}

TEST_P(DumpEncoders, AFileThatCannotBeWrittenComesBackWithWhy) {
  const std::string dir = temp_dir();
  // Frame 4 (an unchanged frame: its PNG is frame 3's) into a folder that
  // is not there.
  auto path_of = [&](int i) { return dir + (i == 4 ? "/missing/" : "/") + std::to_string(i); };
  const std::vector<handed_back> back = dump(GetParam(), 9, path_of);
  ASSERT_EQ(back.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(back[i].tick, static_cast<uint64_t>(i));
    EXPECT_EQ(back[i].error, i == 4 ? "No such file or directory" : "") << i;
    if (i != 4) {
      EXPECT_EQ(read_file(path_of(i)), png_of_picture(i / 3)) << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Threads, DumpEncoders, testing::Values(0, 1, 3));

// The memory copy is the file's bytes: the dump's frames are made one way
// and the screenshots the other.
TEST(PngWrite, EncodedBytesAreTheFileBytes) {
  const std::string dir = temp_dir();
  std::vector<uint8_t> pixels(vga_bytes), palette(768), bytes;
  draw_picture(5, pixels.data(), palette.data());
  std::string error;
  ASSERT_TRUE(png_write_indexed(dir + "/a.png", pixels.data(), vga_width, vga_height,
                                palette.data(), &error))
      << error;
  ASSERT_TRUE(
      png_encode_indexed(pixels.data(), vga_width, vga_height, palette.data(), &bytes, &error))
      << error;
  EXPECT_EQ(read_file(dir + "/a.png"), std::string(bytes.begin(), bytes.end()));
}

}  // namespace
