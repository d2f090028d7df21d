// One row of the Gouraud fill: stated spans, and the vector path held
// against the pixel-by-pixel one over every span length and start column,
// with colour pairs from the extremes of the fixed point (a step of a
// whole 255 colours a pixel, steps that truncate to 0, falling spans).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "raster/gouraud_span.h"

namespace {

constexpr uint8_t kBackground = 0xA5;
// Room on both sides of the 320 columns, so that a stray store shows.
constexpr int kMargin = 32;

using span_fill = void (*)(uint8_t*, uint16_t, uint8_t, uint16_t, uint8_t);

std::vector<uint8_t> drawn(span_fill fill, uint16_t x1, uint8_t c1, uint16_t x2, uint8_t c2) {
  std::vector<uint8_t> row(kMargin + 320 + kMargin, kBackground);
  fill(row.data() + kMargin, x1, c1, x2, c2);
  return row;
}

// Columns from..to as text, "." where the background shows.
std::string columns(const std::vector<uint8_t>& row, int from, int to) {
  std::string s;
  for (int x = from; x <= to; ++x) {
    if (!s.empty()) s += ' ';
    const uint8_t p = row[kMargin + x];
    s += p == kBackground ? "." : std::to_string(p);
  }
  return s;
}

TEST(GouraudSpan, StatedSpans) {
  const struct {
    uint16_t x1;
    uint8_t c1;
    uint16_t x2;
    uint8_t c2;
    int from, to;
    const char* want;
  } cases[] = {
      {0, 0, 10, 100, 0, 11, "0 10 20 30 40 50 60 70 80 90 100 ."},
      {10, 100, 0, 0, 0, 11, "0 10 20 30 40 50 60 70 80 90 100 ."},
      {0, 100, 10, 0, 0, 11, "100 90 80 70 60 50 40 30 20 10 0 ."},
      // Step trunc(853.33) = 853: the last pixel falls one short.
      {0, 0, 3, 10, 0, 4, "0 3 6 9 ."},
      {0, 10, 3, 0, 0, 4, "10 6 3 0 ."},
      {5, 7, 5, 200, 4, 6, ". . ."},
      {318, 0, 319, 255, 316, 319, ". . 0 255"},
      {100, 255, 101, 0, 99, 102, ". 255 0 ."},
      // A difference of one over 300 pixels is a step of 0.
      {0, 40, 300, 41, 298, 301, "40 40 40 ."},
  };
  for (const auto& c : cases)
    EXPECT_EQ(columns(drawn(gouraud_span, c.x1, c.c1, c.x2, c.c2), c.from, c.to), c.want)
        << c.x1 << ".." << c.x2 << " colours " << int(c.c1) << ", " << int(c.c2);
}

#if defined(__SSE2__)

TEST(GouraudSpan, VectorPathMatchesPixelByPixelForEveryLengthAndStart) {
  std::vector<std::pair<uint8_t, uint8_t>> colours = {
      {0, 255}, {255, 0},   {0, 0},   {255, 255}, {0, 1},    {1, 0},   {254, 255},
      {17, 18}, {128, 127}, {200, 3}, {3, 200},   {64, 127}, {127, 64}};
  uint32_t seed = 2024;
  for (int i = 0; i < 12; ++i) {
    seed = seed * 1103515245u + 12345u;
    colours.emplace_back(static_cast<uint8_t>(seed >> 16), static_cast<uint8_t>(seed >> 24));
  }
  for (int length = 0; length < 320; ++length)
    for (int start = 0; start < 16 && start + length < 320; ++start)
      for (auto [c1, c2] : colours) {
        const auto x1 = static_cast<uint16_t>(start), x2 = static_cast<uint16_t>(start + length);
        ASSERT_EQ(drawn(gouraud_span_sse2, x1, c1, x2, c2),
                  drawn(gouraud_span_portable, x1, c1, x2, c2))
            << x1 << ".." << x2 << " colours " << int(c1) << ", " << int(c2);
        ASSERT_EQ(drawn(gouraud_span_sse2, x2, c2, x1, c1),
                  drawn(gouraud_span_portable, x2, c2, x1, c1))
            << x2 << ".." << x1 << " colours " << int(c2) << ", " << int(c1);
      }
  // Spans ending at the last column, the longest first.
  for (int x1 = 0; x1 < 320; ++x1)
    for (auto [c1, c2] : colours)
      ASSERT_EQ(drawn(gouraud_span_sse2, static_cast<uint16_t>(x1), c1, 319, c2),
                drawn(gouraud_span_portable, static_cast<uint16_t>(x1), c1, 319, c2))
          << x1 << "..319 colours " << int(c1) << ", " << int(c2);
}

#endif

}  // namespace
