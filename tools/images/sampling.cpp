#include "tools/images/sampling.hpp"

namespace images {

RgbImage render_supersampled(int width, int height, int ss,
                             const std::function<Colour(double x, double y)>& shade) {
  RgbImage image = make_rgb(width, height);
  const double inv = 1.0 / (ss * ss);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      Colour sum;
      for (int j = 0; j < ss; ++j)
        for (int i = 0; i < ss; ++i) {
          const Colour c = shade(x + (i + 0.5) / ss, y + (j + 0.5) / ss);
          sum.r += c.r;
          sum.g += c.g;
          sum.b += c.b;
        }
      float* out = &image.rgb[(static_cast<std::size_t>(y) * width + x) * 3];
      out[0] = static_cast<float>(sum.r * inv);
      out[1] = static_cast<float>(sum.g * inv);
      out[2] = static_cast<float>(sum.b * inv);
    }
  return image;
}

}  // namespace images
