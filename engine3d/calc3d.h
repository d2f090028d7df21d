// Integer vector operations of the 3D engine. Inputs are taken by value, so
// an output pointer may alias the record an input was copied from. They are
// defined here so that the per-vertex and per-pixel loops can inline them.
#pragma once

#include <cmath>
#include <cstdint>

#include "engine3d/records3d.h"
#include "engine3d/wrap32.h"

inline void make_vector_3d(vector_3d init, vector_3d term, vector_3d* vec) {
  vec->x = wrap_sub(term.x, init.x);
  vec->y = wrap_sub(term.y, init.y);
  vec->z = wrap_sub(term.z, init.z);
}

inline float abs_vector_3d(vector_3d vec) {
  // Three squares of 32-bit values sum to less than 2^64, so the sum is
  // exact in 64 bits and rounds to double once, as an extended-precision
  // sum would.
  const auto square = [](int32_t c) {
    const uint64_t m = static_cast<uint64_t>(c < 0 ? -static_cast<int64_t>(c) : c);
    return m * m;
  };
  const uint64_t sum = square(vec.y) + square(vec.x) + square(vec.z);
  return static_cast<float>(std::sqrt(static_cast<double>(sum)));
}

inline int32_t dot_product_3d(vector_3d u, vector_3d v) {
  return wrap_add(wrap_add(wrap_mul(u.y, v.y), wrap_mul(u.x, v.x)), wrap_mul(u.z, v.z));
}

inline void cross_product_3d(vector_3d u, vector_3d v, vector_3d* n) {
  const vector_3d r = {
      wrap_sub(wrap_mul(u.y, v.z), wrap_mul(u.z, v.y)),
      wrap_sub(wrap_mul(u.z, v.x), wrap_mul(u.x, v.z)),
      wrap_sub(wrap_mul(u.x, v.y), wrap_mul(u.y, v.x)),
  };
  *n = r;
}
