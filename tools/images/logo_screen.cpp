#include "framework/vga.h"
#include "tools/images/generators.hpp"

#include "text/stroke_font.h"
#include "tools/images/chrome_ramp.hpp"
#include "tools/images/colour_ramp.hpp"
#include "tools/images/quantize.hpp"
#include "tools/images/random.hpp"
#include "tools/images/sampling.hpp"

#include <algorithm>
#include <cmath>

namespace images {

using text::layout_text;
using text::render_strokes;
using text::Segment;
using text::text_width;
using text::TextStyle;

namespace {

constexpr int width = vga_width;
constexpr int height = vga_height;
constexpr int ss = 4;

struct Layer {
  Coverage fill;
  Coverage outline;
  Coverage shadow;
};

Colour mix(const Colour& a, const Colour& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

float at(const Coverage& c, double x, double y) {
  const int ix = std::clamp(static_cast<int>(x), 0, c.width - 1);
  const int iy = std::clamp(static_cast<int>(y), 0, c.height - 1);
  return c.value[static_cast<std::size_t>(iy) * c.width + ix];
}

TextStyle centred(const std::string& text, double top, double scale, double stroke, double gap) {
  TextStyle style;
  style.scale = scale;
  style.stroke = stroke;
  style.gap = gap;
  style.origin = {(width - text_width(text, stroke, gap) * scale) * 0.5, top};
  return style;
}

// Fill, dark outline and offset drop shadow of one line of text, rendered
// at `ss` times the resolution so edges can be sampled smoothly.
Layer text_layer(const std::string& text, const TextStyle& style, double outline,
                 double shadow_offset) {
  TextStyle big = style;
  big.scale *= ss;
  big.origin = {style.origin.x * ss, style.origin.y * ss};
  const double half = style.stroke * big.scale * 0.5;
  const auto segments = layout_text(text, big);
  Layer layer;
  layer.fill = render_strokes(width * ss, height * ss, segments, half, 1);
  layer.outline = render_strokes(width * ss, height * ss, segments, half + outline * ss, 1);
  std::vector<Segment> moved = segments;
  for (Segment& s : moved) {
    s.a.x += shadow_offset * ss;
    s.a.y += shadow_offset * ss;
    s.b.x += shadow_offset * ss;
    s.b.y += shadow_offset * ss;
  }
  layer.shadow = render_strokes(width * ss, height * ss, moved, half + outline * ss, 1);
  return layer;
}

}  // namespace

// The closing picture: the group's chrome logo over a dark perspective grid
// and a starry sky, with the show's title and what went into it.
Picture make_logo_screen() {
  const double logo_stroke = 1.7, logo_gap = 0.7;
  const double logo_scale = 286.0 / text_width("KELVAR", logo_stroke, logo_gap);
  const double logo_top = 14.0;
  const double logo_height = (6.0 + logo_stroke) * logo_scale;
  const Layer logo = text_layer(
      "KELVAR", centred("KELVAR", logo_top, logo_scale, logo_stroke, logo_gap), 1.6, 3.0);

  const double title_scale = 2.6, title_stroke = 1.1;
  const double title_top = logo_top + logo_height + 10.0;
  const Layer title = text_layer(
      "DEMO OS V0.1", centred("DEMO OS V0.1", title_top, title_scale, title_stroke, 1.0), 1.0, 1.5);

  const char* const lines[] = {"CODE & 3D ENGINE", "MUSIC & SOUND KIT", "GRAPHICS & DESIGN"};
  const double line_scale = 1.45, line_stroke = 1.15;
  std::vector<Layer> credits;
  std::vector<double> line_tops;
  for (int i = 0; i < 3; ++i) {
    const double top = title_top + 30.0 + i * 14.0;
    line_tops.push_back(top);
    credits.push_back(
        text_layer(lines[i], centred(lines[i], top, line_scale, line_stroke, 1.0), 0.8, 1.0));
  }

  const double horizon = 122.0;
  auto background = [&](double x, double y) -> Colour {
    if (y < horizon) {
      const double t = y / horizon;
      Colour c = mix({0.01, 0.01, 0.06}, {0.20, 0.06, 0.30}, t * t);
      const std::uint32_t h = hash3(static_cast<int>(x), static_cast<int>(y), 5);
      if ((h & 511) < 2) c = mix(c, {0.9, 0.9, 1.0}, 0.3 + (h >> 9 & 255) / 255.0 * 0.5);
      const double glow = std::exp(-(horizon - y) / 14.0);
      return mix(c, {0.85, 0.25, 0.45}, glow * 0.7);
    }
    // A grid floor running to the horizon, lines fading with distance.
    const double depth = 40.0 / (y - horizon + 1.0);
    const double gx = (x - width * 0.5) * depth / 40.0;
    const double gz = depth * 4.0;
    const double lx = std::abs(gx - std::round(gx));
    const double lz = std::abs(gz - std::round(gz));
    const double w = 0.035 * depth;
    const double line = std::max(std::clamp(1.0 - lx / (w + 0.02), 0.0, 1.0),
                                 std::clamp(1.0 - lz / (w * 4.0 + 0.05), 0.0, 1.0));
    const double near = std::clamp((y - horizon) / (height - horizon), 0.0, 1.0);
    const Colour floor = mix({0.10, 0.02, 0.14}, {0.02, 0.01, 0.05}, near);
    return mix(floor, {0.95, 0.35, 0.75}, line * (0.35 + 0.65 * (1.0 - near * 0.5)));
  };

  auto shade = [&](double x, double y) -> Colour {
    const double sx = x * ss, sy = y * ss;
    Colour c = background(x, y);
    c = mix(c, {0.0, 0.0, 0.0}, at(logo.shadow, sx, sy) * 0.75);
    c = mix(c, {0.03, 0.02, 0.10}, at(logo.outline, sx, sy));
    const double t = std::clamp((y - logo_top) / logo_height, 0.0, 1.0);
    c = mix(c, sample_ramp(chrome_ramp, t), at(logo.fill, sx, sy));

    c = mix(c, {0.0, 0.0, 0.0}, at(title.shadow, sx, sy) * 0.6);
    c = mix(c, {0.10, 0.02, 0.05}, at(title.outline, sx, sy));
    c = mix(c,
            mix({1.0, 0.85, 0.30}, {1.0, 0.45, 0.12}, std::clamp((y - title_top) / 19.0, 0.0, 1.0)),
            at(title.fill, sx, sy));
    for (std::size_t i = 0; i < credits.size(); ++i) {
      c = mix(c, {0.0, 0.0, 0.0}, at(credits[i].shadow, sx, sy) * 0.7);
      c = mix(c, {0.02, 0.02, 0.06}, at(credits[i].outline, sx, sy));
      c = mix(c,
              mix({0.80, 0.92, 1.00}, {0.55, 0.75, 1.00},
                  std::clamp((y - line_tops[i]) / 11.0, 0.0, 1.0)),
              at(credits[i].fill, sx, sy));
    }
    return c;
  };
  return quantize_picture("5.dgf", render_supersampled(width, height, ss, shade));
}

}  // namespace images
