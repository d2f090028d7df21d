#include "tools/images/icon.hpp"

#include "text/stroke_font.h"
#include "tools/images/chrome_ramp.hpp"
#include "tools/images/file_formats.hpp"
#include "tools/images/png_writer.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace images {

using text::layout_text;
using text::render_strokes;
using text::Segment;
using text::text_width;
using text::TextStyle;

namespace {

// The design space is 256 units square; the raster scales it.
constexpr double side = 256.0;
constexpr double inset = 8.0, corner = 40.0;   // the rounded square
constexpr double stroke = 1.7;                 // the logo's stroke, in font units
constexpr double outline = 5.0, shadow = 7.0;  // units
constexpr double letter_height = 164.0;        // cap height to baseline, strokes included
// The screen's pixels are 1.2 times as tall as wide, so the logo's letters
// look that much taller on it than the font's shape: the K keeps that look.
constexpr double stretch = 1.2;

// The sky behind the K: the closing picture's night blue into its violet,
// warming towards its glow at the bottom. Linear between stops, as SVG's
// gradients are.
struct SkyStop {
  double at;
  Colour colour;
};
constexpr SkyStop sky[] = {
    {0.0, {0.02, 0.02, 0.10}}, {0.65, {0.20, 0.06, 0.30}}, {1.0, {0.62, 0.18, 0.38}}};

Colour mix(const Colour& a, const Colour& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

Colour sky_at(double t) {
  t = std::clamp(t, 0.0, 1.0);
  for (std::size_t i = 1; i < std::size(sky); ++i)
    if (t <= sky[i].at)
      return mix(sky[i - 1].colour, sky[i].colour,
                 (t - sky[i - 1].at) / (sky[i].at - sky[i - 1].at));
  return sky[std::size(sky) - 1].colour;
}

struct Letter {
  std::vector<Segment> strokes;
  double half_width;   // of a stroke's fill
  double top, bottom;  // of the chrome ramp
};

Letter letter() {
  TextStyle style;
  style.scale = letter_height / ((6.0 + stroke) * stretch);
  style.stroke = stroke;
  style.down_y = stretch;
  const double width = text_width("K", stroke, 0.0) * style.scale;
  style.origin = {(side - width) * 0.5 - shadow * 0.5, (side - letter_height) * 0.5 - shadow * 0.5};
  return {layout_text("K", style), stroke * style.scale * 0.5, style.origin.y,
          style.origin.y + letter_height};
}

std::vector<Segment> moved(std::vector<Segment> segments, double by) {
  for (Segment& s : segments) {
    s.a.x += by;
    s.a.y += by;
    s.b.x += by;
    s.b.y += by;
  }
  return segments;
}

std::vector<Segment> scaled(std::vector<Segment> segments, double by) {
  for (Segment& s : segments) s = {{s.a.x * by, s.a.y * by}, {s.b.x * by, s.b.y * by}};
  return segments;
}

// Fraction of the pixel at (x, y) inside the rounded square, on ss x ss
// samples; coordinates in design units, one pixel `unit` units wide.
float square_cover(int x, int y, double unit, int ss) {
  int count = 0;
  const double lo = inset + corner, hi = side - inset - corner;
  for (int j = 0; j < ss; ++j)
    for (int i = 0; i < ss; ++i) {
      const double px = (x + (i + 0.5) / ss) * unit, py = (y + (j + 0.5) / ss) * unit;
      const double dx = std::max({lo - px, 0.0, px - hi}), dy = std::max({lo - py, 0.0, py - hi});
      const bool in = px >= inset && px <= side - inset && py >= inset && py <= side - inset &&
                      dx * dx + dy * dy <= corner * corner;
      count += in ? 1 : 0;
    }
  return static_cast<float>(count) / static_cast<float>(ss * ss);
}

std::uint8_t byte(double v) {
  return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0, 1.0) * 255.0));
}

std::string hex(const Colour& c) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b));
  return text;
}

std::string number(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", v);
  return text;
}

std::string path_of(const std::vector<Segment>& segments) {
  std::string d;
  for (const Segment& s : segments) {
    d += d.empty() ? "M" : " M";
    d += number(s.a.x);
    d += ' ';
    d += number(s.a.y);
    d += 'L';
    d += number(s.b.x);
    d += ' ';
    d += number(s.b.y);
  }
  return d;
}

const Colour outline_colour{0.03, 0.02, 0.10};
constexpr double shadow_opacity = 0.75;

}  // namespace

std::vector<std::uint8_t> make_icon_rgba(int size) {
  constexpr int ss = 4;
  const double unit = side / size;
  const Letter k = letter();
  const double pixels = 1.0 / unit;
  const Coverage fill =
      render_strokes(size, size, scaled(k.strokes, pixels), k.half_width * pixels, ss);
  const Coverage rim =
      render_strokes(size, size, scaled(k.strokes, pixels), (k.half_width + outline) * pixels, ss);
  const Coverage dark = render_strokes(size, size, scaled(moved(k.strokes, shadow), pixels),
                                       (k.half_width + outline) * pixels, ss);
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const std::size_t i = static_cast<std::size_t>(y) * size + x;
      const double v = (y + 0.5) * unit;
      Colour c = sky_at((v - inset) / (side - 2 * inset));
      c = mix(c, {0.0, 0.0, 0.0}, dark.value[i] * shadow_opacity);
      c = mix(c, outline_colour, rim.value[i]);
      c = mix(c, sample_ramp(chrome_ramp, (v - k.top) / (k.bottom - k.top)), fill.value[i]);
      std::uint8_t* out = &rgba[i * 4];
      out[0] = byte(c.r);
      out[1] = byte(c.g);
      out[2] = byte(c.b);
      out[3] = byte(square_cover(x, y, unit, ss));
    }
  return rgba;
}

std::string make_icon_svg() {
  const Letter k = letter();
  // The chrome ramp eases between its stops: sampled finely enough that
  // SVG's linear steps follow it, and at its own stops, so that its sharp
  // rim stays as sharp.
  constexpr int samples = 32;
  std::vector<double> at;
  for (int i = 0; i <= samples; ++i) at.push_back(static_cast<double>(i) / samples);
  for (const RampStop& s : chrome_ramp) at.push_back(s.at);
  std::sort(at.begin(), at.end());
  std::string chrome;
  for (const double t : at)
    chrome += "<stop offset=\"" + number(t) + "\" stop-color=\"" +
              hex(sample_ramp(chrome_ramp, t)) + "\"/>";
  std::string sky_stops;
  for (const SkyStop& s : sky)
    sky_stops += "<stop offset=\"" + number(s.at) + "\" stop-color=\"" + hex(s.colour) + "\"/>";
  const std::string round = "fill=\"none\" stroke-linecap=\"round\" stroke-linejoin=\"round\"";
  const std::string wide = number(2 * (k.half_width + outline));
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" "
         "viewBox=\"0 0 256 256\">\n"
         "<title>Kelvar</title>\n"
         "<defs>\n"
         "<linearGradient id=\"sky\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" +
         number(inset) + "\" x2=\"0\" y2=\"" + number(side - inset) + "\">" + sky_stops +
         "</linearGradient>\n"
         "<linearGradient id=\"chrome\" gradientUnits=\"userSpaceOnUse\" x1=\"0\" y1=\"" +
         number(k.top) + "\" x2=\"0\" y2=\"" + number(k.bottom) + "\">" + chrome +
         "</linearGradient>\n"
         "</defs>\n"
         "<rect x=\"" +
         number(inset) + "\" y=\"" + number(inset) + "\" width=\"" + number(side - 2 * inset) +
         "\" height=\"" + number(side - 2 * inset) + "\" rx=\"" + number(corner) +
         "\" fill=\"url(#sky)\"/>\n"
         "<path " +
         round + " stroke=\"#000000\" stroke-opacity=\"" + number(shadow_opacity) +
         "\" stroke-width=\"" + wide + "\" d=\"" + path_of(moved(k.strokes, shadow)) +
         "\"/>\n"
         "<path " +
         round + " stroke=\"" + hex(outline_colour) + "\" stroke-width=\"" + wide + "\" d=\"" +
         path_of(k.strokes) +
         "\"/>\n"
         "<path " +
         round + " stroke=\"url(#chrome)\" stroke-width=\"" + number(2 * k.half_width) + "\" d=\"" +
         path_of(k.strokes) +
         "\"/>\n"
         "</svg>\n";
}

void write_icons(const std::filesystem::path& dir) {
  std::filesystem::create_directories(dir);
  constexpr int size = 256;
  write_png_rgba(dir / "kelvar.png", size, size, make_icon_rgba(size));
  const std::string svg = make_icon_svg();
  write_file(dir / "kelvar.svg", std::vector<std::uint8_t>(svg.begin(), svg.end()));
}

}  // namespace images
