#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/window/gpu_present.h"
#include "host/window/sharp_scale.h"
#include "tests/host/noise_picture.h"

namespace {

constexpr int src_w = 320, src_h = 200;

// What the program's own scaler makes of src at width x height.
std::vector<uint32_t> scaled(const std::vector<uint32_t>& src, int width, int height) {
  sharp_scaler s;
  s.resize(width, height);
  std::vector<uint32_t> out(static_cast<size_t>(width) * height);
  s.draw(src.data(), out.data(), width, {0, 0, src_w, src_h});
  return out;
}

// SDL's software renderer on a window nobody sees: the renderer path as
// machines without a GPU run it.
class GpuPresent : public ::testing::Test {
 protected:
  void SetUp() override {
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // The software renderer draws into the window's surface: a plain one,
    // as the program asks for, not one behind software OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    window = SDL_CreateWindow("test", 0, 0, 1600, 1200, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    std::string name;
    ASSERT_TRUE(gpu_present_open(window, false, false, &name)) << name;
    EXPECT_EQ(name, "software");
  }
  void TearDown() override {
    gpu_present_close();
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  std::vector<uint32_t> shown() {
    std::vector<uint32_t> out(1600 * 1200);
    EXPECT_EQ(SDL_RenderReadPixels(SDL_GetRenderer(window), nullptr, SDL_PIXELFORMAT_XRGB8888,
                                   out.data(), 1600 * 4),
              0)
        << SDL_GetError();
    for (uint32_t& p : out) p &= 0x00FFFFFFu;
    return out;
  }
  SDL_Window* window = nullptr;
};

// A whole-number size (every pixel a 5x6 block): the GPU's nearest
// prescale and 1:1 linear step give exactly the scaler's pixels, also
// after a frame that sends only the rectangle that changed.
TEST_F(GpuPresent, WholeNumberSizeShowsTheScalersPixels) {
  std::vector<uint32_t> frame = noise_picture(12345, 0x00FFFFFFu);
  gpu_present_draw(frame.data(), {0, 0, src_w, src_h}, true);
  EXPECT_TRUE(shown() == scaled(frame, 1600, 1200));

  const std::vector<uint32_t> next = noise_picture(777, 0x00FFFFFFu);
  const int x0 = 37, y0 = 81, w = 50, h = 19;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) frame[y * src_w + x] = next[y * src_w + x];
  gpu_present_draw(frame.data(), {x0, y0, w, h}, false);
  EXPECT_TRUE(shown() == scaled(frame, 1600, 1200));
}

}  // namespace
