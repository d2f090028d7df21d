#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/window/row_blend.h"

namespace {

// The rule, one channel at a time.
uint32_t expected(uint32_t a, uint32_t b, uint32_t k) {
  uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= ((ca * (256 - k) + cb * k) / 256) << shift;
  }
  return out;
}

// Rows of random pixels with the extremes among them (all channels 0 or
// 255, where a 16-bit sum would overflow first), and a length that is no
// multiple of four so that the vector path's tail is run too.
constexpr int n = 323;

struct rows {
  std::vector<uint32_t> a, b;
};

rows test_rows() {
  std::vector<uint32_t> a(n), b(n);
  uint32_t seed = 99;
  for (int i = 0; i < n; ++i) {
    seed ^= seed << 13;
    seed ^= seed >> 17;
    seed ^= seed << 5;
    a[i] = seed;
    b[i] = seed * 2654435761u;
  }
  a[0] = b[1] = 0xFFFFFFFFu;
  a[1] = b[0] = 0;
  a[2] = b[2] = 0xFFFFFFFFu;
  a[n - 1] = 0xFFFFFFFFu;
  b[n - 1] = 0x00FF00FFu;
  return {a, b};
}

TEST(RowBlend, BothPathsFollowTheRuleForEveryWeight) {
  const auto [a, b] = test_rows();
  for (uint32_t k = 0; k < 256; ++k) {
    std::vector<uint32_t> want(n), portable(n), fast(n);
    for (int i = 0; i < n; ++i) want[i] = expected(a[i], b[i], k);
    row_blend_portable(a.data(), b.data(), portable.data(), n, k);
    row_blend(a.data(), b.data(), fast.data(), n, k);
    EXPECT_EQ(portable, want) << "k " << k;
    EXPECT_EQ(fast, want) << "k " << k;
  }
}

// A weight of its own for every pixel: each weight from 0 to 255 meets
// every pixel pair, at every position within a block of four.
TEST(RowBlend, EachPixelsOwnWeight) {
  const auto [a, b] = test_rows();
  for (uint32_t shift = 0; shift < 256; ++shift) {
    std::vector<uint16_t> k(n);
    for (int i = 0; i < n; ++i) k[i] = static_cast<uint16_t>((i * 37 + shift) % 256);
    std::vector<uint32_t> want(n), portable(n), fast(n);
    for (int i = 0; i < n; ++i) want[i] = expected(a[i], b[i], k[i]);
    row_blend_each_portable(a.data(), b.data(), portable.data(), n, k.data());
    row_blend_each(a.data(), b.data(), fast.data(), n, k.data());
    EXPECT_EQ(portable, want) << "shift " << shift;
    EXPECT_EQ(fast, want) << "shift " << shift;
  }
}

}  // namespace
