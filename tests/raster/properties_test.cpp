#include <algorithm>
#include <random>
#include <vector>

#include "raster/clip.h"
#include "tests/raster/guarded_screen.h"

namespace {

struct pt {
  int16_t x, y;
};

int64_t turn(pt o, pt a, pt b) {
  return int64_t{a.x - o.x} * (b.y - o.y) - int64_t{a.y - o.y} * (b.x - o.x);
}

// Strictly convex hull (no collinear vertices), counter-clockwise in a
// y-down frame; fewer than 3 vertices if the points are collinear.
std::vector<pt> convex_hull(std::vector<pt> p) {
  std::sort(p.begin(), p.end(), [](pt a, pt b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
  p.erase(std::unique(p.begin(), p.end(), [](pt a, pt b) { return a.x == b.x && a.y == b.y; }),
          p.end());
  if (p.size() < 3) return p;
  std::vector<pt> h(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && turn(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && turn(h[k - 2], h[k - 1], p[i]) <= 0) --k;
    h[k++] = p[i];
  }
  h.resize(k - 1);
  return h;
}

class Properties : public LitScreen {
 protected:
  std::mt19937 rng{20240601};

  void SetUp() override {
    light_list = {{0, 0, 0, 300, -500, 2000, 0, 0.7f}, {0, 0, 0, -1000, 200, 400, 0, 0.6f}};
  }

  int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

  bool untouched(size_t from, size_t to) const {
    return std::all_of(memory.begin() + from, memory.begin() + to,
                       [](uint8_t b) { return b == guard_value; });
  }

  // Every byte outside the window, in the buffer or its guards, still
  // holds the guard value.
  bool only_window_written(const graphstruct& window) const {
    if (!untouched(0, guard_bytes) || !untouched(guard_bytes + 64000, memory.size())) return false;
    for (size_t y = 0; y < 200; ++y) {
      const size_t row = guard_bytes + y * 320;
      if (y < window.miny || y > window.maxy) {
        if (!untouched(row, row + 320)) return false;
      } else if (!untouched(row, row + window.minx) ||
                 !untouched(row + window.maxx + 1, row + 320)) {
        return false;
      }
    }
    return true;
  }

  // A random convex polygon inside the window, somewhere between a few
  // pixels and the whole screen in size.
  std::vector<pt> random_convex() {
    for (;;) {
      const int w = uniform(1, 319), h = uniform(1, 199);
      const int x0 = uniform(0, 319 - w), y0 = uniform(0, 199 - h);
      std::vector<pt> points(uniform(3, 12));
      for (pt& p : points)
        p = {static_cast<int16_t>(uniform(x0, x0 + w)), static_cast<int16_t>(uniform(y0, y0 + h))};
      std::vector<pt> hull = convex_hull(points);
      if (hull.size() >= 3) return hull;
    }
  }

  void load_outline(const std::vector<pt>& o, bool reverse, size_t start) {
    const size_t n = o.size();
    for (size_t i = 0; i < n; ++i) {
      const pt& p = o[(start + (reverse ? n - i : i)) % n];
      polygon.x[i] = p.x;
      polygon.y[i] = p.y;
    }
    polygon.vertices = static_cast<uint8_t>(n);
  }

  void random_attributes() {
    for (int i = 0; i < polygon.vertices; ++i) {
      polygon.c[i] = static_cast<uint8_t>(uniform(0, 255));
      polygon.n[i] = {uniform(-1024, 1024), uniform(-1024, 1024), uniform(-1024, 1024)};
    }
    polygon.color = static_cast<uint8_t>(uniform(1, 254));
    polygon.source_color = static_cast<uint8_t>(uniform(0, 192));
  }

  void fill(int kind) {
    if (kind == 0)
      fill_fpoly();
    else if (kind == 1)
      fill_gpoly();
    else
      fill_ppoly(lights());
  }

  // Pixels written by a fill: each run changes every written pixel on one
  // of the two backgrounds, whatever colours it writes.
  std::vector<bool> coverage(int kind, std::vector<uint8_t>* colours = nullptr) {
    const polygonstruct input = polygon;
    clear(0);
    fill(kind);
    const std::vector<uint8_t> on_black(memory.begin() + guard_bytes,
                                        memory.begin() + guard_bytes + 64000);
    polygon = input;
    clear(255);
    fill(kind);
    std::vector<bool> mask(64000);
    for (size_t i = 0; i < 64000; ++i) mask[i] = on_black[i] != 0 || memory[guard_bytes + i] != 255;
    if (colours) *colours = on_black;
    polygon = input;
    return mask;
  }
};

TEST_F(Properties, FillersCoverTheSamePixelsInBothWindings) {
  int drawn = 0;
  for (int trial = 0; trial < 300; ++trial) {
    const std::vector<pt> outline = random_convex();
    load_outline(outline, false, 0);
    random_attributes();
    const polygonstruct attributes = polygon;
    const std::vector<bool> flat = coverage(0);
    drawn += std::count(flat.begin(), flat.end(), true) > 0;
    for (bool reverse : {false, true}) {
      const size_t start = static_cast<size_t>(uniform(0, static_cast<int>(outline.size()) - 1));
      load_outline(outline, reverse, start);
      for (int i = 0; i < polygon.vertices; ++i) {
        // Keep each vertex's attributes with the vertex.
        const pt& p = outline[(start + (reverse ? outline.size() - i : i)) % outline.size()];
        const size_t original = std::find_if(outline.begin(), outline.end(),
                                             [&](pt q) { return q.x == p.x && q.y == p.y; }) -
                                outline.begin();
        polygon.c[i] = attributes.c[original];
        polygon.n[i] = attributes.n[original];
      }
      polygon.color = attributes.color;
      polygon.source_color = attributes.source_color;
      for (int kind = 0; kind < 3; ++kind)
        ASSERT_EQ(coverage(kind), flat)
            << "trial " << trial << " kind " << kind << " reverse " << reverse;
    }
    ASSERT_TRUE(guards_intact());
  }
  // Fills that drew nothing would agree on every trial.
  EXPECT_GT(drawn, 250);
}

TEST_F(Properties, GouraudColoursStayBetweenTheVertexColours) {
  // A fill that drew nothing would pass, so the pixels checked are
  // counted: over a thousand a trial on average.
  long checked = 0;
  for (int trial = 0; trial < 300; ++trial) {
    load_outline(random_convex(), trial % 2 == 1, 0);
    random_attributes();
    const auto [lo, hi] = std::minmax_element(polygon.c, polygon.c + polygon.vertices);
    const uint8_t lowest = *lo, highest = *hi;
    std::vector<uint8_t> colours;
    const std::vector<bool> mask = coverage(1, &colours);
    for (size_t i = 0; i < 64000; ++i) {
      if (!mask[i]) continue;
      ++checked;
      ASSERT_GE(colours[i], lowest) << "trial " << trial << " pixel " << i;
      ASSERT_LE(colours[i], highest) << "trial " << trial << " pixel " << i;
    }
  }
  EXPECT_GT(checked, 300L * 1000);
}

TEST_F(Properties, ClipThenFillStaysInsideTheWindow) {
  // A window smaller than the buffer, so that any stray byte lands in
  // the buffer's border or its guard rows; then the full window.
  const graphstruct windows[] = {{8, 6, 311, 193, 160, 100, 320}, {0, 0, 319, 199, 160, 100, 320}};
  for (const graphstruct& window : windows) {
    graph = window;
    int cut = 0, dropped = 0;
    for (int trial = 0; trial < 2000; ++trial) {
      const int kind = trial % 3;
      for (int i = 0; i < 3; ++i) {
        polygon.x[i] = static_cast<int16_t>(uniform(-700, 1000));
        polygon.y[i] = static_cast<int16_t>(uniform(-500, 700));
      }
      polygon.vertices = 3;
      random_attributes();
      if (kind == 0)
        clip_fpoly();
      else if (kind == 1)
        clip_gpoly();
      else
        clip_ppoly();
      ASSERT_LE(polygon.vertices, 7) << "trial " << trial;
      cut += polygon.vertices > 3;
      dropped += polygon.vertices == 0;
      for (int i = 0; i < polygon.vertices; ++i) {
        ASSERT_GE(polygon.x[i], window.minx) << "trial " << trial;
        ASSERT_LE(polygon.x[i], window.maxx) << "trial " << trial;
        ASSERT_GE(polygon.y[i], window.miny) << "trial " << trial;
        ASSERT_LE(polygon.y[i], window.maxy) << "trial " << trial;
      }
      std::fill(memory.begin(), memory.end(), guard_value);
      if (polygon.vertices != 0) fill(kind);
      ASSERT_TRUE(only_window_written(window)) << "trial " << trial;
    }
    // The triangles really exercise both the cutting and the dropping.
    EXPECT_GT(cut, 200);
    EXPECT_GT(dropped, 200);
  }
}

}  // namespace
