#include "tools/images/quantize.hpp"

#include "pictures/picture_part.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace images {

namespace {

constexpr int fitted_colours = 255;  // entry 255 is white, fixed

using Vec3 = std::array<double, 3>;

// Perceptual weights for the colour distance: green counts most.
constexpr Vec3 weight{3.0, 4.0, 2.0};

double distance2(const Vec3& a, const Vec3& b) {
  double d = 0.0;
  for (int c = 0; c < 3; ++c) d += weight[c] * (a[c] - b[c]) * (a[c] - b[c]);
  return d;
}

struct Box {
  std::vector<int> members;
  int axis = 0;
  double spread = 0.0;
};

void measure(Box& box, const std::vector<Vec3>& colours) {
  Vec3 lo{1e9, 1e9, 1e9}, hi{-1e9, -1e9, -1e9};
  for (int m : box.members)
    for (int c = 0; c < 3; ++c) {
      lo[c] = std::min(lo[c], colours[m][c]);
      hi[c] = std::max(hi[c], colours[m][c]);
    }
  box.spread = -1.0;
  for (int c = 0; c < 3; ++c) {
    const double s = (hi[c] - lo[c]) * std::sqrt(weight[c]);
    if (s > box.spread) {
      box.spread = s;
      box.axis = c;
    }
  }
}

// Median cut: keep splitting the box whose weighted extent times the square
// root of its population is largest, at the median of its widest axis.
std::vector<Vec3> median_cut(const std::vector<Vec3>& colours, int count) {
  std::vector<Box> boxes(1);
  boxes[0].members.resize(colours.size());
  std::iota(boxes[0].members.begin(), boxes[0].members.end(), 0);
  measure(boxes[0], colours);
  while (static_cast<int>(boxes.size()) < count) {
    int best = -1;
    double best_score = 0.0;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
      const double score =
          boxes[i].spread * std::sqrt(static_cast<double>(boxes[i].members.size()));
      if (boxes[i].members.size() > 1 && score > best_score) {
        best_score = score;
        best = static_cast<int>(i);
      }
    }
    if (best < 0) break;
    Box& box = boxes[best];
    const int axis = box.axis;
    std::stable_sort(box.members.begin(), box.members.end(),
                     [&](int a, int b) { return colours[a][axis] < colours[b][axis]; });
    Box upper;
    const auto half = box.members.begin() + static_cast<std::ptrdiff_t>(box.members.size() / 2);
    upper.members.assign(half, box.members.end());
    box.members.erase(half, box.members.end());
    measure(box, colours);
    measure(upper, colours);
    boxes.push_back(std::move(upper));
  }
  std::vector<Vec3> centres;
  for (const Box& box : boxes) {
    Vec3 sum{0, 0, 0};
    for (int m : box.members)
      for (int c = 0; c < 3; ++c) sum[c] += colours[m][c];
    for (double& s : sum) s /= static_cast<double>(box.members.size());
    centres.push_back(sum);
  }
  return centres;
}

int nearest(const std::vector<Vec3>& palette, const Vec3& colour) {
  int best = 0;
  double best_d = distance2(palette[0], colour);
  for (std::size_t i = 1; i < palette.size(); ++i) {
    const double d = distance2(palette[i], colour);
    if (d < best_d) {
      best_d = d;
      best = static_cast<int>(i);
    }
  }
  return best;
}

void refine(std::vector<Vec3>& centres, const std::vector<Vec3>& colours, int passes) {
  for (int pass = 0; pass < passes; ++pass) {
    std::vector<Vec3> sum(centres.size(), Vec3{0, 0, 0});
    std::vector<int> n(centres.size(), 0);
    for (const Vec3& colour : colours) {
      const int k = nearest(centres, colour);
      for (int c = 0; c < 3; ++c) sum[k][c] += colour[c];
      ++n[k];
    }
    for (std::size_t k = 0; k < centres.size(); ++k)
      if (n[k] > 0)
        for (int c = 0; c < 3; ++c) centres[k][c] = sum[k][c] / n[k];
  }
}

}  // namespace

Picture quantize_picture(const std::string& file, const RgbImage& image) {
  const int w = image.width;
  const int h = image.height;
  std::vector<Vec3> colours;
  colours.reserve(static_cast<std::size_t>(w) * shown_rows);
  for (int i = 0; i < w * std::min(h, shown_rows); ++i)
    colours.push_back({std::clamp(image.rgb[i * 3 + 0] * 63.0, 0.0, 63.0),
                       std::clamp(image.rgb[i * 3 + 1] * 63.0, 0.0, 63.0),
                       std::clamp(image.rgb[i * 3 + 2] * 63.0, 0.0, 63.0)});

  std::vector<Vec3> centres = median_cut(colours, fitted_colours);
  refine(centres, colours, 4);
  // Darkest first, so the palette reads as a ramp.
  std::stable_sort(centres.begin(), centres.end(), [](const Vec3& a, const Vec3& b) {
    return a[0] * 3 + a[1] * 4 + a[2] * 2 < b[0] * 3 + b[1] * 4 + b[2] * 2;
  });

  Picture picture{file, FileKind::sci, make_indexed(w, h)};
  std::vector<Vec3> palette;
  for (const Vec3& c : centres) {
    Vec3 q;
    for (int k = 0; k < 3; ++k) q[k] = std::clamp(std::round(c[k]), 0.0, 63.0);
    palette.push_back(q);
  }
  while (palette.size() < 255) palette.push_back({0, 0, 0});
  palette.push_back({63, 63, 63});
  for (int e = 0; e < 256; ++e)
    picture.image.palette[e] = {static_cast<std::uint8_t>(palette[e][0]),
                                static_cast<std::uint8_t>(palette[e][1]),
                                static_cast<std::uint8_t>(palette[e][2])};

  // Serpentine Floyd-Steinberg over the whole picture, error kept in 6-bit units.
  std::vector<Vec3> work(static_cast<std::size_t>(w) * h);
  for (int i = 0; i < w * h; ++i)
    for (int c = 0; c < 3; ++c) work[i][c] = std::clamp(image.rgb[i * 3 + c] * 63.0, 0.0, 63.0);
  for (int y = 0; y < h; ++y) {
    const bool forward = (y % 2) == 0;
    for (int step = 0; step < w; ++step) {
      const int x = forward ? step : w - 1 - step;
      Vec3 want = work[static_cast<std::size_t>(y) * w + x];
      for (double& v : want) v = std::clamp(v, -8.0, 71.0);
      const int k = nearest(palette, want);
      picture.image.pixels[static_cast<std::size_t>(y) * w + x] = static_cast<std::uint8_t>(k);
      const int dir = forward ? 1 : -1;
      auto spread = [&](int dx, int dy, double share) {
        const int nx = x + dx * dir;
        const int ny = y + dy;
        if (nx < 0 || nx >= w || ny >= h) return;
        for (int c = 0; c < 3; ++c)
          work[static_cast<std::size_t>(ny) * w + nx][c] += (want[c] - palette[k][c]) * share;
      };
      spread(1, 0, 7.0 / 16.0);
      spread(-1, 1, 3.0 / 16.0);
      spread(0, 1, 5.0 / 16.0);
      spread(1, 1, 1.0 / 16.0);
    }
  }
  return picture;
}

}  // namespace images
