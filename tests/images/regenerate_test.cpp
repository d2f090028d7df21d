#include "tests/images/picture_files.hpp"
#include "tools/images/file_formats.hpp"
#include "tools/images/generators.hpp"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Every committed picture is exactly what the generators write today.
void expect_regenerated(const std::vector<images::Picture>& pictures,
                        const std::string& committed_dir) {
  const fs::path dir =
      fs::temp_directory_path() / (std::string("kelvar_images_") +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
  fs::create_directories(dir);
  for (const images::Picture& p : pictures) {
    images::write_file(dir / p.file, images::encode(p));
    EXPECT_TRUE(images::read_file(dir / p.file) == committed(committed_dir + "/" + p.file))
        << p.file << " differs from the committed " << committed_dir << "/" << p.file;
  }
  fs::remove_all(dir);
}

TEST(RegeneratePictures, TunnelDataMatchesCommittedFiles) {
  expect_regenerated(images::make_tunnel_pictures(), "tunnel/data");
}

TEST(RegeneratePictures, ShowPicturesMatchCommittedFiles) {
  const auto pictures = images::make_show_pictures();
  ASSERT_EQ(pictures.size(), 5u);
  expect_regenerated(pictures, "data");
}

}  // namespace
