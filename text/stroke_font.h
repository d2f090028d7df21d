#pragma once
// A small stroke font: capitals, digits and a few signs, laid out as
// stroke centre lines and drawn as coverage at any size.

#include <string>
#include <vector>

#include "text/coverage.h"

namespace text {

struct Point {
  double x = 0.0, y = 0.0;
};

struct Segment {
  Point a, b;
};

// Where and how a line of text is laid out. Glyphs are drawn in font units:
// 6 units from cap height (0) down to the baseline (6); `scale` is pixels per
// unit. The reading direction maps to (along_x, along_y) and "down the glyph"
// to (down_x, down_y), so the same text can be set across or down a picture.
struct TextStyle {
  Point origin;  // top-left of the first glyph, in pixels
  double scale = 1.0;
  double stroke = 1.0;  // stroke width in font units
  double gap = 1.0;     // extra space between glyphs in font units
  double along_x = 1.0, along_y = 0.0;
  double down_x = 0.0, down_y = 1.0;
};

// Width of the text in font units (from the first stroke's left edge to the
// last stroke's right edge) for the given stroke width and gap.
double text_width(const std::string& text, double stroke, double gap);

// Stroke centre lines of the text, in pixels.
std::vector<Segment> layout_text(const std::string& text, const TextStyle& style);

// Fraction of each pixel lying within half_width pixels of any segment,
// measured on ss x ss samples a pixel (round caps and joins).
Coverage render_strokes(int width, int height, const std::vector<Segment>& segments,
                        double half_width, int ss);

}  // namespace text
