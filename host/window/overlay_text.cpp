/*
 * Lays out a line of stroke text, renders it to a coverage map and blends that towards white into
 * the surface's pixels. Measuring and drawing share the same scale, stroke and gap, so the
 * reported width matches what is drawn.
 */
#include "host/window/overlay_text.h"

#include <algorithm>
#include <cmath>

#include "text/stroke_font.h"

namespace {

// Font units: the cap height is 6, the strokes this wide and this far apart.
constexpr double stroke = 1.3;
constexpr double gap = 1.2;

// The stroke's thickness adds to the cap height, so 7.3 units fill cap_px: 73 pixels give a scale
// of 10.
double scale_for(int cap_px) { return cap_px / (6.0 + stroke); }

}  // namespace

int overlay_text_width(const std::string& line, int cap_px) {
  return static_cast<int>(std::ceil(text::text_width(line, stroke, gap) * scale_for(cap_px)));
}

void overlay_text(SDL_Surface* surface, int x, int y, int cap_px, const std::string& line) {
  const int w = std::min(overlay_text_width(line, cap_px) + 2, surface->w - x);
  const int h = std::min(cap_px + 2, surface->h - y);
  // A negative x or y draws nothing at all, while text running past the right or bottom edge is
  // cut there.
  if (w <= 0 || h <= 0 || x < 0 || y < 0) return;
  text::TextStyle style;
  style.scale = scale_for(cap_px);
  style.stroke = stroke;
  style.gap = gap;
  const text::Coverage cover =
      text::render_strokes(w, h, text::layout_text(line, style), stroke * style.scale / 2, 3);
  auto* rows = static_cast<uint8_t*>(surface->pixels);
  for (int j = 0; j < h; ++j) {
    auto* px = reinterpret_cast<uint32_t*>(rows + (y + j) * surface->pitch) + x;
    for (int i = 0; i < w; ++i) {
      const float c = cover.value[static_cast<size_t>(j) * w + i];
      if (c <= 0) continue;
      // Each of A, R, G and B moves towards 255 by the coverage.
      uint32_t mixed = 0;
      for (int shift = 0; shift < 32; shift += 8) {
        const float was = static_cast<float>(px[i] >> shift & 0xff);
        // A channel at 55 with coverage 0.5 becomes 155. Alpha rises too, so text shows on a
        // transparent surface.
        mixed |= static_cast<uint32_t>(std::lround(was + (255 - was) * c)) << shift;
      }
      px[i] = mixed;
    }
  }
}
