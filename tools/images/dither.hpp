#pragma once

namespace images {

// Ordered-dither threshold for pixel (x, y) from an 8x8 Bayer matrix, in
// [0, 1). The matrix repeats every 8 pixels, so it tiles with any picture
// whose size is a multiple of 8.
double bayer8(int x, int y);

}  // namespace images
