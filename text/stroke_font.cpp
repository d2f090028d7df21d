#include "text/stroke_font.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>

namespace text {

namespace {

struct Glyph {
  double width = 0.0;
  std::vector<std::vector<Point>> strokes;
};

// Glyph outlines as small path programs: "M x y" starts a stroke, "L x y"
// draws to a point, "A cx cy rx ry from to" draws an elliptical arc from one
// angle to another in degrees (0 = right, 90 = down, since y grows downward).
struct GlyphSource {
  char ch;
  double width;
  const char* path;
};

constexpr GlyphSource glyph_sources[] = {
    {'A', 4.0, "M0 6 L2 0 L4 6 M0.67 4 L3.33 4"},
    {'B', 4.0, "M0 3 L2.6 3 A2.6 1.5 1.3 1.5 90 -90 L0 0 L0 6 L2.6 6 A2.6 4.5 1.4 1.5 90 -90 L0 3"},
    {'C', 4.0, "M3.73 1 A2 2 2 2 330 180 L0 4 A2 4 2 2 180 30"},
    {'D', 4.0, "M0 0 L2 0 A2 2 2 2 270 360 L4 4 A2 4 2 2 0 90 L0 6 L0 0"},
    {'E', 3.6, "M3.6 0 L0 0 L0 6 L3.6 6 M0 3 L2.8 3"},
    {'F', 3.6, "M3.6 0 L0 0 L0 6 M0 3 L2.8 3"},
    {'G', 4.0, "M3.73 1 A2 2 2 2 330 180 L0 4 A2 4 2 2 180 0 L4 3.2 L2.3 3.2"},
    {'H', 4.0, "M0 0 L0 6 M4 0 L4 6 M0 3 L4 3"},
    {'I', 0.0, "M0 0 L0 6"},
    {'J', 3.6, "M3.6 0 L3.6 4.2 A1.8 4.2 1.8 1.8 0 180 L0 3.8"},
    {'K', 4.0, "M0 0 L0 6 M4 0 L0 3.7 M1.5 2.3 L4 6"},
    {'L', 3.6, "M0 0 L0 6 L3.6 6"},
    {'M', 5.0, "M0 6 L0 0 L2.5 4 L5 0 L5 6"},
    {'N', 4.0, "M0 6 L0 0 L4 6 L4 0"},
    {'O', 4.0, "M0 2 A2 2 2 2 180 360 L4 4 A2 4 2 2 0 180 L0 2"},
    {'P', 4.0, "M0 6 L0 0 L2.3 0 A2.3 1.7 1.7 1.7 -90 90 L0 3.4"},
    {'Q', 4.0, "M0 2 A2 2 2 2 180 360 L4 4 A2 4 2 2 0 180 L0 2 M2.6 4.4 L4.2 6.2"},
    {'R', 4.0, "M0 6 L0 0 L2.3 0 A2.3 1.7 1.7 1.7 -90 90 L0 3.4 M2.1 3.4 L4 6"},
    {'S', 4.0, "M3.7 0.8 A2 1.5 1.9 1.5 -30 -270 A2 4.5 2 1.5 -90 150"},
    {'T', 4.0, "M0 0 L4 0 M2 0 L2 6"},
    {'U', 4.0, "M0 0 L0 4 A2 4 2 2 180 0 L4 0"},
    {'V', 4.2, "M0 0 L2.1 6 L4.2 0"},
    {'W', 5.6, "M0 0 L1.4 6 L2.8 1.6 L4.2 6 L5.6 0"},
    {'X', 4.0, "M0 0 L4 6 M4 0 L0 6"},
    {'Y', 4.0, "M0 0 L2 3 L4 0 M2 3 L2 6"},
    {'Z', 4.0, "M0 0 L4 0 L0 6 L4 6"},
    {'0', 3.6, "M0 1.8 A1.8 1.8 1.8 1.8 180 360 L3.6 4.2 A1.8 4.2 1.8 1.8 0 180 L0 1.8"},
    {'1', 1.8, "M0 1.3 L1.8 0 L1.8 6"},
    {'2', 3.8, "M0.1 1.9 A1.9 1.8 1.8 1.8 190 380 L0 6 L3.8 6"},
    {'3', 3.8, "M0.2 0.9 A1.9 1.5 1.7 1.5 210 450 A1.9 4.5 1.9 1.5 -90 155"},
    {'4', 4.0, "M3 6 L3 0 L0 4.2 L4 4.2"},
    {'5', 3.8, "M3.7 0 L0.5 0 L0.2 3 A1.9 4.1 1.9 1.9 -125 150"},
    {'6', 4.0, "M0 4 A2 4 2 2 180 540 M0 4 L0 3.5 A3 3.5 3 3.5 180 262"},
    {'7', 3.8, "M0 0 L3.8 0 L1.4 6"},
    {'8', 4.0, "M2 3 A2 1.45 1.7 1.45 90 450 M2 3 A2 4.5 2 1.5 -90 270"},
    {'9', 4.0, "M4 2 A2 2 2 2 0 360 M4 2 L4 2.5 A1 2.5 3 3.5 0 82"},
    {'&', 4.2,
     "M4.2 6 L1.18 1.86 A1.85 1.15 0.95 1 135 405 L0.47 3.86 A1.7 4.7 1.6 1.3 220 -25 L4 3.4"},
    {':', 0.0, "M0 1.6 L0 1.8 M0 4.6 L0 4.8"},
    {'/', 3.0, "M3 0 L0 6"},
    {'-', 3.0, "M0 3.4 L3 3.4"},
    {'.', 0.0, "M0 6 L0 6"},
    {' ', 2.4, ""},
};

Glyph parse_glyph(const GlyphSource& source) {
  Glyph glyph;
  glyph.width = source.width;
  std::istringstream in(source.path);
  char op;
  while (in >> op) {
    if (op == 'M' || op == 'L') {
      Point p;
      in >> p.x >> p.y;
      if (op == 'M') glyph.strokes.emplace_back();
      glyph.strokes.back().push_back(p);
    } else if (op == 'A') {
      double cx, cy, rx, ry, from, to;
      in >> cx >> cy >> rx >> ry >> from >> to;
      const int steps = std::max(4, static_cast<int>(std::abs(to - from) / 6.0));
      for (int i = 0; i <= steps; ++i) {
        const double a = (from + (to - from) * i / steps) * (3.141592653589793 / 180.0);
        glyph.strokes.back().push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
      }
    } else {
      throw std::logic_error("bad glyph path");
    }
  }
  return glyph;
}

const std::map<char, Glyph>& font() {
  static const std::map<char, Glyph> glyphs = [] {
    std::map<char, Glyph> table;
    for (const GlyphSource& source : glyph_sources) table[source.ch] = parse_glyph(source);
    return table;
  }();
  return glyphs;
}

const Glyph& glyph_for(char ch) {
  const auto it = font().find(ch);
  if (it == font().end()) throw std::invalid_argument(std::string("no glyph for '") + ch + "'");
  return it->second;
}

double distance_squared(Point p, const Segment& s) {
  const double vx = s.b.x - s.a.x;
  const double vy = s.b.y - s.a.y;
  const double wx = p.x - s.a.x;
  const double wy = p.y - s.a.y;
  const double len2 = vx * vx + vy * vy;
  double t = len2 > 0.0 ? (wx * vx + wy * vy) / len2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const double dx = wx - t * vx;
  const double dy = wy - t * vy;
  return dx * dx + dy * dy;
}

// Pairs whose facing sides leave a hole between them (the open corner of L
// beside the wide top of V) are set closer, in font units.
double kerning(char left, char right) {
  struct Pair {
    char left, right;
    double shift;
  };
  static const Pair pairs[] = {
      {'L', 'V', -1.4}, {'L', 'T', -1.4}, {'L', 'Y', -1.4}, {'L', 'W', -1.0},
      {'A', 'V', -0.9}, {'V', 'A', -0.9}, {'A', 'T', -0.6}, {'T', 'A', -0.6},
      {'A', 'Y', -0.6}, {'Y', 'A', -0.6}, {'A', 'W', -0.5}, {'W', 'A', -0.5},
  };
  for (const Pair& p : pairs)
    if (p.left == left && p.right == right) return p.shift;
  return 0.0;
}

}  // namespace

double text_width(const std::string& text, double stroke, double gap) {
  double width = 0.0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    width += glyph_for(text[i]).width;
    if (i + 1 < text.size()) width += stroke + gap + kerning(text[i], text[i + 1]);
  }
  return width + stroke;
}

std::vector<Segment> layout_text(const std::string& text, const TextStyle& style) {
  std::vector<Segment> segments;
  // The first stroke's outer edge sits at the origin: centre lines start
  // half a stroke in, along the text and down from the cap height.
  double pen = style.stroke * 0.5;
  const double inset = style.stroke * 0.5;
  auto place = [&](Point p) {
    const double u = (pen + p.x) * style.scale;
    const double v = (inset + p.y) * style.scale;
    return Point{style.origin.x + u * style.along_x + v * style.down_x,
                 style.origin.y + u * style.along_y + v * style.down_y};
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const Glyph& glyph = glyph_for(text[i]);
    for (const auto& stroke : glyph.strokes) {
      if (stroke.size() == 1) segments.push_back({place(stroke[0]), place(stroke[0])});
      for (std::size_t i = 1; i < stroke.size(); ++i)
        segments.push_back({place(stroke[i - 1]), place(stroke[i])});
    }
    pen += glyph.width + style.stroke + style.gap;
    if (i + 1 < text.size()) pen += kerning(text[i], text[i + 1]);
  }
  return segments;
}

Coverage render_strokes(int width, int height, const std::vector<Segment>& segments,
                        double half_width, int ss) {
  const int sw = width * ss;
  const int sh = height * ss;
  std::vector<std::uint8_t> inside(static_cast<std::size_t>(sw) * sh, 0);
  const double r2 = half_width * half_width;
  for (const Segment& s : segments) {
    const double x0 = std::min(s.a.x, s.b.x) - half_width;
    const double x1 = std::max(s.a.x, s.b.x) + half_width;
    const double y0 = std::min(s.a.y, s.b.y) - half_width;
    const double y1 = std::max(s.a.y, s.b.y) + half_width;
    const int sx0 = std::max(0, static_cast<int>(std::floor(x0 * ss)));
    const int sx1 = std::min(sw - 1, static_cast<int>(std::ceil(x1 * ss)));
    const int sy0 = std::max(0, static_cast<int>(std::floor(y0 * ss)));
    const int sy1 = std::min(sh - 1, static_cast<int>(std::ceil(y1 * ss)));
    for (int sy = sy0; sy <= sy1; ++sy)
      for (int sx = sx0; sx <= sx1; ++sx) {
        const Point p{(sx + 0.5) / ss, (sy + 0.5) / ss};
        if (distance_squared(p, s) <= r2) inside[static_cast<std::size_t>(sy) * sw + sx] = 1;
      }
  }
  Coverage cover = make_coverage(width, height);
  const float per_sample = 1.0f / static_cast<float>(ss * ss);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      int count = 0;
      for (int j = 0; j < ss; ++j)
        for (int i = 0; i < ss; ++i)
          count += inside[static_cast<std::size_t>(y * ss + j) * sw + x * ss + i];
      cover.value[static_cast<std::size_t>(y) * width + x] = static_cast<float>(count) * per_sample;
    }
  return cover;
}

}  // namespace text
