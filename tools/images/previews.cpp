#include "tools/images/previews.hpp"

#include "tools/images/part_screens.hpp"
#include "tools/images/png_writer.hpp"

#include "framework/vga.h"
#include "pictures/picture_part.h"
#include "tunnel/colours.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace images {

namespace {

struct Rgb8Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

Rgb8Image blank(int width, int height, std::uint8_t grey) {
  return {width, height,
          std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3, grey)};
}

// The picture as the display shows it: 6-bit palettes are widened to 8 bits.
Rgb8Image expand(const IndexedImage& image, bool six_bit) {
  Rgb8Image out = blank(image.width, image.height, 0);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const Rgb8 c = image.palette[image.pixels[i]];
    out.rgb[i * 3 + 0] = six_bit ? expand6(c.r) : c.r;
    out.rgb[i * 3 + 1] = six_bit ? expand6(c.g) : c.g;
    out.rgb[i * 3 + 2] = six_bit ? expand6(c.b) : c.b;
  }
  return out;
}

void paste(Rgb8Image& dst, const Rgb8Image& src, int x0, int y0, int scale = 1) {
  for (int y = 0; y < src.height * scale; ++y)
    for (int x = 0; x < src.width * scale; ++x) {
      const std::size_t s = (static_cast<std::size_t>(y / scale) * src.width + x / scale) * 3;
      const std::size_t d = (static_cast<std::size_t>(y0 + y) * dst.width + x0 + x) * 3;
      std::copy_n(src.rgb.begin() + static_cast<std::ptrdiff_t>(s), 3,
                  dst.rgb.begin() + static_cast<std::ptrdiff_t>(d));
    }
}

void save(const std::filesystem::path& file, const Rgb8Image& image) {
  write_png(file, image.width, image.height, image.rgb);
}

const Picture& find(const std::vector<Picture>& pictures, const std::string& name) {
  for (const Picture& p : pictures)
    if (p.file == name) return p;
  throw std::invalid_argument("no picture " + name);
}

// The screen of a part in 8-bit colour.
Rgb8Image in_colour(const PartScreen& screen) {
  Rgb8Image out = blank(vga_width, vga_height, 0);
  for (int i = 0; i < vga_bytes; ++i) {
    const Rgb8 c = screen.palette[screen.pixels[i]];
    out.rgb[i * 3 + 0] = c.r;
    out.rgb[i * 3 + 1] = c.g;
    out.rgb[i * 3 + 2] = c.b;
  }
  return out;
}

// A stand-in for the tunnel frame: depth and angle looked up per pixel beside
// the side panel, and one credit stamped over it.
Rgb8Image tunnel_mockup(const PartScreen& before_tunnel, const IndexedImage& texture,
                        const Picture& credit, int phase) {
  PartScreen screen = before_tunnel;
  for (int y = 0; y < vga_height; ++y)
    for (int x = 0; x < 256; ++x) {
      const double dx = x - 128.0, dy = y + 25 - 128.0;
      const double d = std::max(1.0, std::sqrt(dx * dx + dy * dy));
      const int row = static_cast<int>(6000.0 / d) + phase * 4;
      const int col =
          static_cast<int>((std::atan2(dy, dx) / 3.141592653589793 + 1.0) * 256.0) + phase;
      const int k = ((row * 256 + col) % 65536 + 65536) % 65536;
      screen.pixels[y * vga_width + x] = texture.pixels[k];
    }
  stamp_credit(screen, credit);
  return in_colour(screen);
}

// A still picture as the picture part shows it: entry 255 white, the rows
// it does not draw left black.
Rgb8Image as_shown(const IndexedImage& image) {
  IndexedImage shown = image;
  shown.palette[255] = {63, 63, 63};
  Rgb8Image out = expand(shown, true);
  std::fill(out.rgb.begin() + static_cast<std::ptrdiff_t>(bytestocopy) * 3, out.rgb.end(), 0);
  return out;
}

// The glow mask as a plain mask: white where the glow burns.
Rgb8Image as_mask(const IndexedImage& image) {
  Rgb8Image out = blank(image.width, image.height, 0);
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    if (image.pixels[i] != 0)
      std::fill_n(out.rgb.begin() + static_cast<std::ptrdiff_t>(i * 3), 3, 255);
  return out;
}

// Stretches a 320x200 screen to 320x240 so its pixels are square, as the
// 4:3 display shows them.
Rgb8Image at_display_aspect(const Rgb8Image& screen) {
  Rgb8Image out = blank(screen.width, screen.height * 6 / 5, 0);
  for (int y = 0; y < out.height; ++y) {
    const double sy = (y + 0.5) * screen.height / out.height - 0.5;
    const int y0 = std::clamp(static_cast<int>(std::floor(sy)), 0, screen.height - 1);
    const int y1 = std::min(y0 + 1, screen.height - 1);
    const double f = std::clamp(sy - y0, 0.0, 1.0);
    for (int i = 0; i < screen.width * 3; ++i) {
      const double a = screen.rgb[static_cast<std::size_t>(y0) * screen.width * 3 + i];
      const double b = screen.rgb[static_cast<std::size_t>(y1) * screen.width * 3 + i];
      out.rgb[static_cast<std::size_t>(y) * out.width * 3 + i] =
          static_cast<std::uint8_t>(std::lround(a + (b - a) * f));
    }
  }
  return out;
}

}  // namespace

void write_previews(const std::filesystem::path& dir, const std::vector<Picture>& tunnel,
                    const std::vector<Picture>& show) {
  std::filesystem::create_directories(dir);
  const Picture& texture = find(tunnel, "MESS.TGA");
  const Picture& side = find(tunnel, "SIDE.SCI");

  const Rgb8Image tex = expand(texture.image, false);
  save(dir / "MESS.png", tex);
  Rgb8Image tiled = blank(512, 512, 0);
  for (int i = 0; i < 4; ++i) paste(tiled, tex, (i % 2) * 256, (i / 2) * 256);
  save(dir / "MESS_tiled.png", tiled);

  const PartScreen before_tunnel = tunnel_screen(texture, side);
  IndexedImage dimmed = texture.image;
  dimmed.palette = before_tunnel.palette;
  save(dir / "MESS_dimmed.png", expand(dimmed, false));
  for (std::size_t i = 0; i < dimmed.pixels.size(); ++i)
    dimmed.pixels[i] = static_cast<std::uint8_t>(dimmed.pixels[i] + credit_offset);
  save(dir / "MESS_credit_copy.png", expand(dimmed, false));

  Rgb8Image panel = blank(64 * 3, 200 * 3, 0);
  paste(panel, expand(side.image, true), 0, 0, 3);
  save(dir / "SIDE.png", panel);

  Rgb8Image credits = blank(2 * 200 * 2 + 4, 5 * 70 * 2 + 16, 60);
  Rgb8Image screens = blank(2 * 320 + 4, 5 * 200 + 16, 60);
  int n = 0;
  for (const Picture& p : tunnel) {
    if (p.file.rfind("CREDIT", 0) != 0) continue;
    paste(credits, expand(p.image, true), (n % 2) * 404, (n / 2) * 144, 2);
    paste(screens, tunnel_mockup(before_tunnel, texture.image, p, 13 * n), (n % 2) * 324,
          (n / 2) * 204);
    ++n;
  }
  save(dir / "CREDITS.png", credits);
  save(dir / "tunnel_screens.png", screens);

  for (const Picture& p : show) {
    const Rgb8Image shown = p.file == "1.dgf" ? as_mask(p.image) : as_shown(p.image);
    save(dir / (p.file + ".png"), shown);
    // The middle of the picture enlarged four times, to judge dithering.
    Rgb8Image middle = blank(160, 100, 0);
    for (int y = 0; y < 100; ++y)
      std::copy_n(shown.rgb.begin() + ((50 + y) * 320 + 80) * 3, 160 * 3,
                  middle.rgb.begin() + y * 160 * 3);
    Rgb8Image zoom = blank(640, 400, 0);
    paste(zoom, middle, 0, 0, 4);
    save(dir / (p.file + "_zoom.png"), zoom);
  }
  const IndexedImage& mask = find(show, "1.dgf").image;
  Rgb8Image glow = blank(2 * 320 + 4, 2 * 200 + 4, 60);
  const int frames[] = {20, 60, 120, 200};
  for (int i = 0; i < 4; ++i)
    paste(glow, in_colour(glow_screen(mask, frames[i])), (i % 2) * 324, (i / 2) * 204);
  save(dir / "1.dgf_glow.png", glow);
}

void write_contact_sheet(const std::filesystem::path& file, const std::vector<Picture>& show) {
  constexpr int pad = 8;
  constexpr int tile_w = 320, tile_h = 240;
  Rgb8Image sheet = blank(3 * tile_w + 4 * pad, 2 * tile_h + 3 * pad, 24);
  for (std::size_t i = 0; i < show.size(); ++i) {
    const IndexedImage& image = show[i].image;
    const Rgb8Image shown =
        at_display_aspect(show[i].file == "1.dgf" ? as_mask(image) : as_shown(image));
    const int row = static_cast<int>(i) / 3;
    const int col = static_cast<int>(i) % 3;
    // The second row holds two pictures, centred under the first three.
    const int x =
        row == 0 ? pad + col * (tile_w + pad) : pad + (tile_w + pad) / 2 + col * (tile_w + pad);
    paste(sheet, shown, x, pad + row * (tile_h + pad));
  }
  std::filesystem::create_directories(file.parent_path());
  save(file, sheet);
}

}  // namespace images
