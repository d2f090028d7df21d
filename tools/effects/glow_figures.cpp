#include <cstdio>
#include <memory>
#include <stdexcept>

#include "framework/vga.h"
#include "pictures/dgf_file.h"
#include "pictures/glow.h"
#include "pictures/picture_part.h"
#include "pictures/random.h"
#include "tools/effects/figures.hpp"

namespace effects {

namespace {

constexpr int stages[] = {10, 30, 80, 200};
constexpr int gap = 8;
// The 256 entries of the palette, two pixels each.
constexpr int entry_width = 2, strip_height = 12;

// The glow's picture: the mask it is fed through.
std::vector<std::uint8_t> read_mask(const std::filesystem::path& file) {
  std::vector<std::uint8_t> pixels(dgf_pixel_bytes, 0);
  std::FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) throw std::runtime_error("cannot read " + file.string());
  read_dgf_pixels(f, pixels.data());
  std::fclose(f);
  return pixels;
}

}  // namespace

std::vector<figure> glow_figures(const std::filesystem::path& data_dir) {
  const std::vector<std::uint8_t> picture = read_mask(data_dir / "1.dgf");
  const auto mask = std::make_unique<glow_mask>();
  find_glow_mask(picture.data(), mask.get());

  vga_reset();
  pal1();
  const int width = 2 * vga_width + gap;
  const int strip_y = 2 * vga_height + 2 * gap;
  indexed_picture out(width, strip_y + strip_height, 0, shown_colours());

  // The picture part's sequence: the seed, then one glow frame a refresh on
  // a heat image that starts at zero. Only the rows the part copies to the
  // screen are shown.
  std::vector<std::uint8_t> heat(vga_bytes, 0);
  seed_random(glow_seed);
  int frames = 0;
  for (int i = 0; i < 4; ++i) {
    for (; frames < stages[i]; ++frames) glow_frame(heat.data(), *mask);
    out.paste(heat.data(), vga_width, shown_rows, (i % 2) * (vga_width + gap),
              (i / 2) * (vga_height + gap));
  }
  out.strip(0, 255, entry_width, strip_height, (width - 256 * entry_width) / 2, strip_y);
  return {{"glow.png", std::move(out)}};
}

}  // namespace effects
