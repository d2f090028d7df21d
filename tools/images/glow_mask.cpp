#include "framework/vga.h"
#include "tools/images/generators.hpp"

#include "pictures/picture_part.h"
#include "text/stroke_font.h"

namespace images {

using text::layout_text;
using text::render_strokes;
using text::text_width;
using text::TextStyle;

namespace {

constexpr int width = vga_width;
constexpr int height = vga_height;

}  // namespace

// The glow burns wherever the mask is non-zero. The name is set in tall,
// condensed strokes across the whole width and most of the shown height, so
// the fire reads as letters once the blur has softened it.
Picture make_glow_mask() {
  Picture picture{"1.dgf", FileKind::sci, make_indexed(width, height)};
  IndexedImage& image = picture.image;
  image.palette[1] = {63, 63, 63};

  const std::string name = "KELVAR";
  const double stroke = 2.3;
  const double gap = 0.5;
  const double margin = 12.0;
  const double scale = (width - 2 * margin) / text_width(name, stroke, gap);
  const double stretch = 1.85;  // letters this much taller than the font's shape
  TextStyle style;
  style.scale = scale;
  style.stroke = stroke;
  style.gap = gap;
  style.down_y = stretch;
  // Centred in the rows the screen shows: the glyphs' middle (3 font units
  // below cap height, after the half-stroke inset) on the middle row.
  const double inset = stroke * 0.5 * scale * stretch;
  style.origin = {margin, shown_rows * 0.5 - inset - 3.0 * scale * stretch};
  const Coverage cover =
      render_strokes(width, height, layout_text(name, style), stroke * scale * 0.5, 4);
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = cover.value[i] >= 0.5f ? 1 : 0;
  return picture;
}

}  // namespace images
