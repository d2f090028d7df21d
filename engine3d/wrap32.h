// 32-bit two's-complement arithmetic that wraps on overflow instead of
// being undefined: the engine's integer maths is specified to wrap.
#pragma once

#include <cstdint>

inline int32_t wrap_add(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline int32_t wrap_sub(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

inline int32_t wrap_mul(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}

// Signed division truncating toward zero; the one overflowing quotient,
// INT32_MIN / -1, wraps back to INT32_MIN instead of trapping.
inline int32_t wrap_div(int32_t a, int32_t b) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(a) / b));
}
