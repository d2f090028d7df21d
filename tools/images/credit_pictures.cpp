#include "text/stroke_font.h"
#include "tools/images/generators.hpp"

#include <algorithm>
#include <cstdio>

namespace images {

using text::layout_text;
using text::render_strokes;
using text::text_width;
using text::TextStyle;

namespace {

constexpr int width = 200;
constexpr int height = 70;

// The show credits roles, in the order it flashes them; the first is the group.
const char* const credit_lines[10] = {
    "KELVAR", "CODE",   "MUSIC",     "GRAPHICS",  "3D ENGINE",
    "TUNNEL", "DESIGN", "SOUND KIT", "GREETINGS", "THANKS",
};

// One word as big as fits, centred. The picture's last row and column are
// never stamped, so the lettering keeps clear of every edge by a margin.
IndexedImage credit_picture(const std::string& text) {
  IndexedImage image = make_indexed(width, height);
  image.palette[1] = {63, 63, 63};
  const double stroke = 1.6;
  const double gap = 0.7;
  const double max_width = width - 8.0;
  const double max_height = height - 10.0;
  const double scale =
      std::min(max_height / (6.0 + stroke), max_width / text_width(text, stroke, gap));
  TextStyle style;
  style.scale = scale;
  style.stroke = stroke;
  style.gap = gap;
  style.origin = {(width - 1 - text_width(text, stroke, gap) * scale) * 0.5,
                  (height - 1 - (6.0 + stroke) * scale) * 0.5};
  const Coverage cover =
      render_strokes(width, height, layout_text(text, style), stroke * scale * 0.5, 4);
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = cover.value[i] >= 0.5f ? 1 : 0;
  return image;
}

}  // namespace

std::vector<Picture> make_credit_pictures() {
  std::vector<Picture> pictures;
  for (int i = 0; i < 10; ++i) {
    char name[16];
    std::snprintf(name, sizeof name, "CREDIT%02d.SCI", i + 1);
    pictures.push_back({name, FileKind::sci, credit_picture(credit_lines[i])});
  }
  return pictures;
}

}  // namespace images
