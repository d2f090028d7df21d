#include "tools/images/dither.hpp"

namespace images {

double bayer8(int x, int y) {
  // Bit-interleaved construction of the recursive Bayer matrix.
  const int xs = x & 7;
  const int v = xs ^ (y & 7);
  const int index = ((v & 1) << 5) | ((xs & 1) << 4) | ((v & 2) << 2) | ((xs & 2) << 1) |
                    ((v & 4) >> 1) | ((xs & 4) >> 2);
  return (index + 0.5) / 64.0;
}

}  // namespace images
