#include "framework/vga.h"
#include "text/stroke_font.h"
#include "tools/images/generators.hpp"

#include <algorithm>
#include <cmath>

namespace images {

using text::layout_text;
using text::render_strokes;
using text::text_width;
using text::TextStyle;

namespace {

constexpr int width = 64;
constexpr int height = vga_height;
constexpr int lettering = 15;
constexpr int frame_grey = 7;

// Text set down the panel, letter tops towards the right edge, as on the
// spine of a book. `right` is the x of the letters' tops, `top` where the
// first letter starts.
TextStyle down_the_panel(double right, double top, double scale, double stroke, double gap) {
  TextStyle style;
  style.origin = {right, top};
  style.scale = scale;
  style.stroke = stroke;
  style.gap = gap;
  style.along_x = 0.0;
  style.along_y = 1.0;
  style.down_x = -1.0;
  style.down_y = 0.0;
  return style;
}

void stamp(IndexedImage& image, const Coverage& cover, int level) {
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    const int grey = static_cast<int>(std::lround(cover.value[i] * level));
    image.pixels[i] = static_cast<std::uint8_t>(std::max<int>(image.pixels[i], grey));
  }
}

}  // namespace

Picture make_side_panel() {
  Picture picture{"SIDE.SCI", FileKind::sci, make_indexed(width, height)};
  IndexedImage& image = picture.image;
  for (int i = 0; i < 16; ++i) {
    const auto grey = static_cast<std::uint8_t>(i * 63 / 15);
    image.palette[i] = {grey, grey, grey};
  }

  // A thin frame just inside the panel's edge.
  for (int y = 2; y < height - 2; ++y)
    for (int x = 2; x < width - 2; ++x)
      if (x == 2 || x == width - 3 || y == 2 || y == height - 3)
        image.pixels[static_cast<std::size_t>(y) * width + x] = frame_grey;

  const double title_stroke = 1.45;
  const double title_gap = 0.75;
  const double title_scale = 35.0 / (6.0 + title_stroke);
  const double title_length = text_width("KELVAR", title_stroke, title_gap) * title_scale;
  const double title_top = 9.0;
  const auto title =
      layout_text("KELVAR", down_the_panel(47.0, title_top, title_scale, title_stroke, title_gap));
  stamp(image, render_strokes(width, height, title, title_stroke * title_scale * 0.5, 4),
        lettering);

  // The subtitle runs in a narrow column beside the title, ending where it ends.
  const double sub_stroke = 1.3;
  const double sub_gap = 0.9;
  const double sub_scale = 8.0 / (6.0 + sub_stroke);
  const double sub_length = text_width("DEMO OS", sub_stroke, sub_gap) * sub_scale;
  const auto subtitle = layout_text(
      "DEMO OS",
      down_the_panel(57.5, title_top + title_length - sub_length, sub_scale, sub_stroke, sub_gap));
  stamp(image, render_strokes(width, height, subtitle, sub_stroke * sub_scale * 0.5, 4), lettering);

  // A short rule under the title carries the version.
  const double rule_y = title_top + title_length + 6.0;
  for (int x = 9; x <= 57; ++x)
    image.pixels[static_cast<std::size_t>(rule_y) * width + x] = frame_grey + 3;
  const double ver_stroke = 1.3;
  const double ver_gap = 0.9;
  const double ver_scale = 8.0 / (6.0 + ver_stroke);
  const double ver_length = text_width("V0.1", ver_stroke, ver_gap) * ver_scale;
  TextStyle version;
  version.origin = {(width - ver_length) * 0.5, rule_y + 4.0};
  version.scale = ver_scale;
  version.stroke = ver_stroke;
  version.gap = ver_gap;
  stamp(
      image,
      render_strokes(width, height, layout_text("V0.1", version), ver_stroke * ver_scale * 0.5, 4),
      lettering);
  return picture;
}

}  // namespace images
