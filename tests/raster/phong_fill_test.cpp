#include <vector>

#include "tests/raster/guarded_screen.h"

namespace {

// One light along +z, palette_scale 63, the band starting at 64.
class PhongFill : public LitScreen {
 protected:
  void SetUp() override {
    polygon.source_color = 64;
    light_list = {{0, 0, 0, 0, 0, 2000, 0.0f, 1.0f}};
    clear(background_colour);
  }

  // A two-row strip from column 0 to `width` whose left end has normal a
  // and right end normal b.
  void strip(int16_t width, vector_3d a, vector_3d b) {
    load({{0, 0}, {width, 0}, {width, 1}, {0, 1}});
    polygon.n[0] = a, polygon.n[1] = b, polygon.n[2] = b, polygon.n[3] = a;
  }
  static constexpr uint8_t background_colour = 250;
};

TEST_F(PhongFill, SpanStepsBeforeEachPixel) {
  // Pixel normals (256,0,768) (512,0,512) (768,0,256) (1024,0,0) (1280,0,-256).
  strip(4, {0, 0, 1024}, {1024, 0, 0});
  fill_ppoly(lights());
  EXPECT_EQ(row(0, 0, 5, background_colour), "123 108 83 0 0 .");
  EXPECT_EQ(row(1, 0, 5, background_colour), "123 108 83 0 0 .");
  EXPECT_EQ(polygon.color, 0);
  EXPECT_EQ(light_list[0].abs_vector, 2000.0f);

  // Either winding lights the same pixels the same way.
  clear(background_colour);
  load({{0, 1}, {4, 1}, {4, 0}, {0, 0}});
  polygon.n[0] = {0, 0, 1024}, polygon.n[1] = {1024, 0, 0};
  polygon.n[2] = {1024, 0, 0}, polygon.n[3] = {0, 0, 1024};
  fill_ppoly(lights());
  EXPECT_EQ(row(0, 0, 5, background_colour), "123 108 83 0 0 .");
}

TEST_F(PhongFill, PixelColours) {
  const struct {
    const char* name;
    vector_3d n;
    std::vector<light_type> lights;
    uint8_t source_color, color;
  } cases[] = {
      {"along the light", {0, 0, 1024}, {{0, 0, 0, 0, 0, 2000, 0, 1.0f}}, 64, 127},
      {"60 degrees", {0, 887, 512}, {{0, 0, 0, 0, 0, 2000, 0, 1.0f}}, 64, 95},
      {"perpendicular", {1024, 0, 0}, {{0, 0, 0, 0, 0, 2000, 0, 1.0f}}, 64, 0},
      {"facing away", {0, 0, -1024}, {{0, 0, 0, 0, 0, 2000, 0, 1.0f}}, 64, 0},
      {"two lights of 0.75 capped",
       {0, 0, 1024},
       {{0, 0, 0, 0, 2646, 3000, 0, 1.0f}, {0, 0, 0, 0, -2646, 3000, 0, 1.0f}},
       64,
       127},
      {"one of two lights",
       {0, 0, 1024},
       {{0, 0, 0, 0, 0, -2000, 0, 1.0f}, {0, 0, 0, 0, 0, 2000, 0, 0.5f}},
       64,
       95},
      {"no lights", {0, 0, 1024}, {}, 64, 0},
      {"band wraps", {0, 0, 1024}, {{0, 0, 0, 0, 0, 2000, 0, 1.0f}}, 200, 7},
      {"zero-length light", {0, 0, 1024}, {{0, 0, 0, 0, 0, 0, 0, 1.0f}}, 64, 0},
      {"zero normal", {0, 0, 0}, {{0, 0, 0, 0, 0, 2000, 0, 1.0f}}, 64, 0},
  };
  for (const auto& c : cases) {
    clear(background_colour);
    light_list = c.lights;
    polygon.source_color = c.source_color;
    strip(3, c.n, c.n);
    fill_ppoly(lights());
    for (int x = 0; x <= 3; ++x) EXPECT_EQ(pixel(x, 0), c.color) << c.name << ", column " << x;
    EXPECT_EQ(polygon.color, c.color) << c.name;
  }
}

}  // namespace
