#include <algorithm>
#include <cstdlib>

#include "engine3d/screen.h"
#include "framework/vga.h"
#include "tools/effects/figures.hpp"
#include "torus/orbix.h"

namespace effects {

namespace {

// The big torus turned so that the far inside of its ring shows through
// the hole: far faces drawn first, then painted over by nearer ones.
constexpr std::uint32_t shown_frame = 80;
constexpr int gap = 6;
// The four ramps, one row each, five pixels an entry: as wide as the frame.
constexpr int ramp_entries = 64, entry_width = 5, ramp_height = 8, ramp_gap = 2;

// Draw order as colour: entry 1 for the first face drawn (the farthest),
// rising through blue, green and yellow to white for the last (the
// nearest). Entry 0 is the black background.
palette order_colours() {
  constexpr rgb stops[] = {
      {30, 30, 140}, {0, 150, 210}, {90, 210, 80}, {250, 220, 40}, {255, 255, 255}};
  constexpr int spans = 4;
  palette colours{};
  for (int i = 1; i < 256; ++i) {
    const int t = (i - 1) * spans * 256 / 254;  // 0 .. spans * 256, 8 fractional bits
    const int s = std::min(t / 256, spans - 1);
    const int f = t - s * 256;
    auto mix = [&](std::uint8_t a, std::uint8_t b) {
      return static_cast<std::uint8_t>(a + (b - a) * f / 256);
    };
    colours[i] = {mix(stops[s].r, stops[s + 1].r), mix(stops[s].g, stops[s + 1].g),
                  mix(stops[s].b, stops[s + 1].b)};
  }
  return colours;
}

// A straight line from a to b, every pixel on it, those off the picture
// left out.
void line(indexed_picture& out, point_3d a, point_3d b, std::uint8_t index) {
  const int steps = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
  for (int i = 0; i <= steps; ++i) {
    const int x = steps == 0 ? a.x : a.x + (b.x - a.x) * i / steps;
    const int y = steps == 0 ? a.y : a.y + (b.y - a.y) * i / steps;
    out.put(x, y, index);
  }
}

figure order_figure() {
  indexed_picture out(vga_width, vga_height + gap + ramp_height, 0, order_colours());
  for (std::uint32_t i = 0; i < numpolys; ++i) {
    const auto index = static_cast<std::uint8_t>(1 + i * 254 / std::max(numpolys - 1, 1u));
    // The records are byte-packed: their pointers are read through the
    // face, never through a pointer to the unaligned array.
    const face_3d& f = *faces[i];
    for (int k = 0; k < 3; ++k)
      line(out, *f.vertices_project[k], *f.vertices_project[(k + 1) % 3], index);
  }
  out.strip(1, 255, 1, ramp_height, (vga_width - 255) / 2, vga_height + gap);
  return {"torus_order.png", std::move(out)};
}

}  // namespace

std::vector<figure> torus_figures() {
  vga_reset();
  // The part's set-up, then its script and frame up to the frame shown
  // (each frame drawn, as in the show; none is waited for or presented).
  orbix_setup();
  for (std::uint32_t a = 1; a <= shown_frame; ++a) {
    orbix_step(a);
    orbix_draw();
  }
  const int ramps_y = vga_height + gap;
  indexed_picture frame(vga_width, ramps_y + 4 * ramp_height + 3 * ramp_gap, 0, shown_colours());
  frame.paste(tempscreen, vga_width, vga_height, 0, 0);
  for (int r = 0; r < 4; ++r)
    frame.strip(r * ramp_entries, r * ramp_entries + ramp_entries - 1, entry_width, ramp_height, 0,
                ramps_y + r * (ramp_height + ramp_gap));

  std::vector<figure> out;
  out.push_back({"torus_frame.png", std::move(frame)});
  out.push_back(order_figure());
  return out;
}

}  // namespace effects
