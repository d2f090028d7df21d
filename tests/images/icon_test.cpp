#include "tools/images/icon.hpp"
#include "tests/images/picture_files.hpp"
#include "tools/images/file_formats.hpp"
#include "tests/support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// The committed icons (the package's and the page's) are what the
// generator writes today.
TEST(Icon, CommittedIconsAreRegenerated) {
  const fs::path dir = temp_dir();
  images::write_icons(dir);
  for (const char* file : {"kelvar.png", "kelvar.svg"})
    EXPECT_TRUE(images::read_file(dir / file) == committed(std::string("packaging/icons/") + file))
        << file << " differs from the committed packaging/icons/" << file;
}

// A rounded square: the corners are clear, the edges' middles and the
// centre are opaque.
TEST(Icon, RoundedSquareOnClearCorners) {
  constexpr int size = 256;
  const std::vector<std::uint8_t> rgba = images::make_icon_rgba(size);
  ASSERT_EQ(rgba.size(), static_cast<std::size_t>(size * size * 4));
  const auto alpha = [&](int x, int y) {
    return rgba[(static_cast<std::size_t>(y) * size + x) * 4 + 3];
  };
  for (const auto& [x, y] : {std::pair{0, 0}, {255, 0}, {0, 255}, {255, 255}, {12, 12}})
    EXPECT_EQ(alpha(x, y), 0) << x << "," << y;
  for (const auto& [x, y] : {std::pair{128, 128}, {128, 10}, {10, 128}, {245, 128}, {128, 245}})
    EXPECT_EQ(alpha(x, y), 255) << x << "," << y;
}

}  // namespace
