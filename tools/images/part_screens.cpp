#include "tools/images/part_screens.hpp"

#include "tools/images/file_formats.hpp"

#include "framework/demo.h"
#include "framework/vga.h"
#include "pictures/glow.h"
#include "pictures/picture_part.h"
#include "pictures/random.h"
#include "tunnel/tunnel.h"

#include <algorithm>
#include <memory>

namespace images {

namespace {

// The emulated colour table as the display shows it.
std::array<Rgb8, 256> shown_colours() {
  const vga_rgb* dac = vga_dac();
  std::array<Rgb8, 256> palette{};
  for (int i = 0; i < 256; ++i)
    palette[i] = {expand6(dac[i].r), expand6(dac[i].g), expand6(dac[i].b)};
  return palette;
}

}  // namespace

PartScreen tunnel_screen(const Picture& texture, const Picture& side) {
  // The pictures in the layouts the tunnel reads them in when linked in.
  const std::vector<std::uint8_t> tga = encode(texture);
  const std::vector<std::uint8_t> sci = encode(side);
  const SCI panel = SCI_from(sci.data(), sci.size());
  PartScreen screen{std::vector<std::uint8_t>(vga_bytes, 0), {}};
  vga_reset();
  // The tunnel draws on the show's screen buffer, tscr.
  tscr = screen.pixels.data();
  drawside_with(tga.data(), panel);
  tscr = nullptr;
  set_tunnel_palette();
  screen.palette = shown_colours();
  return screen;
}

void stamp_credit(PartScreen& screen, const Picture& credit) {
  const std::vector<std::uint8_t> sci = encode(credit);
  const SCI pic = SCI_from(sci.data(), sci.size());
  tscr = screen.pixels.data();
  AddPic(&pic, credit_x, credit_y);
  tscr = nullptr;
}

PartScreen glow_screen(const IndexedImage& mask, int frames) {
  const auto fed = std::make_unique<glow_mask>();
  find_glow_mask(mask.pixels.data(), fed.get());
  PartScreen screen{std::vector<std::uint8_t>(vga_bytes, 0), {}};
  seed_random(glow_seed);
  for (int frame = 0; frame < frames; ++frame) glow_frame(screen.pixels.data(), *fed);
  // The part copies only the rows it shows to the screen.
  std::fill(screen.pixels.begin() + bytestocopy, screen.pixels.end(), 0);
  vga_reset();
  pal1();
  screen.palette = shown_colours();
  return screen;
}

}  // namespace images
