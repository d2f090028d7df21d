#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "tests/torus/release_scene.h"
#include "tools/effects/figures.hpp"

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> read_bytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every picture of docs/effects/ is exactly what kelvar_effects writes
// today, and it writes no picture that is not committed.
TEST(RegenerateEffectPictures, MatchCommittedFiles) {
  const fs::path committed = fs::path(KELVAR_SOURCE_DIR) / "docs/effects";
  // A folder of this process's own: other builds may run the test at once.
  const fs::path dir = fs::temp_directory_path() / ("kelvar_effects_" + std::to_string(getpid()));
  fs::create_directories(dir);
  const std::vector<effects::figure> figures =
      effects::all_figures(fs::path(KELVAR_SOURCE_DIR) / "data");
  for (const effects::figure& f : figures) {
    const std::vector<uint8_t> bytes = f.picture.encode();
    std::ofstream(dir / f.file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    EXPECT_TRUE(read_bytes(dir / f.file) == read_bytes(committed / f.file))
        << f.file << " differs from the committed docs/effects/" << f.file;
  }
  size_t committed_pictures = 0;
  for (const fs::directory_entry& e : fs::directory_iterator(committed))
    committed_pictures += e.path().extension() == ".png";
  EXPECT_EQ(committed_pictures, figures.size());
  fs::remove_all(dir);
  release_scene();
}

}  // namespace
