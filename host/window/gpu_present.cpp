#include "host/window/gpu_present.h"

#include <cstring>

#include "framework/vga.h"
#include "host/window/leak_check_libraries.h"
#include "host/window/letterbox.h"

namespace {

SDL_Renderer* renderer = nullptr;
SDL_Texture* frame = nullptr;  // the 320x200 picture
// Laid over the window's top and bottom, the caller's.
SDL_Surface* overlay_top = nullptr;
SDL_Surface* overlay_bottom = nullptr;
SDL_Texture* prescaled = nullptr;  // the picture by whole factors
int prescaled_w = 0, prescaled_h = 0;

// OpenGL drivers that draw on the CPU: a renderer on them costs more than
// the program's own scaler.
bool software_opengl() {
  using get_string_fn = const unsigned char* (*)(unsigned int);
  const auto get_string = reinterpret_cast<get_string_fn>(SDL_GL_GetProcAddress("glGetString"));
  if (!get_string) return true;
  constexpr unsigned int gl_renderer = 0x1F01;
  const unsigned char* text = get_string(gl_renderer);
  if (!text) return true;
  const char* r = reinterpret_cast<const char*>(text);
  for (const char* soft : {"llvmpipe", "softpipe", "Software", "SWR", "swrast"})
    if (std::strstr(r, soft)) return true;
  return false;
}

bool on_real_gpu(const SDL_RendererInfo& info) {
  if (!(info.flags & SDL_RENDERER_ACCELERATED)) return false;
  if (std::strncmp(info.name, "opengl", 6) == 0) return !software_opengl();
  return true;
}

void drop_prescaled() {
  if (prescaled) SDL_DestroyTexture(prescaled);
  prescaled = nullptr;
  prescaled_w = prescaled_h = 0;
}

// The intermediate texture for a picture of dest's size: the largest whole
// factor that fits, on each axis.
bool prescaled_for(const pixel_rect& dest) {
  const int w = vga_width * (dest.w / vga_width > 0 ? dest.w / vga_width : 1);
  const int h = vga_height * (dest.h / vga_height > 0 ? dest.h / vga_height : 1);
  if (prescaled && w == prescaled_w && h == prescaled_h) return true;
  drop_prescaled();
  prescaled = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
  if (!prescaled) return false;
  SDL_SetTextureScaleMode(prescaled, SDL_ScaleModeLinear);
  prescaled_w = w;
  prescaled_h = h;
  return true;
}

// An overlay's pixels go up as a texture of their own at each draw: they
// are small, and change with the readout's every line.
void lay_over(SDL_Surface* overlay, int y) {
  if (!overlay) return;
  SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, overlay);
  if (!t) return;
  const SDL_Rect at = {0, y, overlay->w, overlay->h};
  SDL_RenderCopy(renderer, t, nullptr, &at);
  SDL_DestroyTexture(t);
}

}  // namespace

bool gpu_present_open(SDL_Window* window, bool accelerated_only, bool vsync, std::string* name) {
  const Uint32 flags =
      (accelerated_only ? SDL_RENDERER_ACCELERATED : 0) | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
  renderer = SDL_CreateRenderer(window, -1, flags);
  leak_check_keep_libraries();
  if (!renderer) {
    *name = SDL_GetError();
    return false;
  }
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || (accelerated_only && !on_real_gpu(info))) {
    *name = "no accelerated renderer";
    gpu_present_close();
    return false;
  }
  frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STREAMING,
                            vga_width, vga_height);
  if (!frame || !(info.flags & SDL_RENDERER_TARGETTEXTURE)) {
    *name = frame ? "the renderer cannot draw into textures" : SDL_GetError();
    gpu_present_close();
    return false;
  }
  SDL_SetTextureScaleMode(frame, SDL_ScaleModeNearest);
  *name = info.name;
  return true;
}

void gpu_present_draw(const uint32_t* pixels, pixel_rect changed, bool redraw) {
  if (!renderer || (!redraw && changed.w <= 0)) return;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(renderer, &w, &h) != 0) return;
  const pixel_rect dest = letterbox(w, h);
  if (dest.w <= 0 || dest.h <= 0 || !prescaled_for(dest)) return;
  if (changed.w > 0) {
    const SDL_Rect r = {changed.x, changed.y, changed.w, changed.h};
    SDL_UpdateTexture(frame, &r, pixels + changed.y * vga_width + changed.x, vga_width * 4);
  }
  // The intermediate texture is drawn whole every time: some renderers
  // lose a target's contents when the window changes.
  SDL_SetRenderTarget(renderer, prescaled);
  SDL_RenderCopy(renderer, frame, nullptr, nullptr);
  SDL_SetRenderTarget(renderer, nullptr);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  const SDL_Rect to = {dest.x, dest.y, dest.w, dest.h};
  SDL_RenderCopy(renderer, prescaled, nullptr, &to);
  lay_over(overlay_top, 0);
  if (overlay_bottom) lay_over(overlay_bottom, h - overlay_bottom->h);
  SDL_RenderPresent(renderer);
}

void gpu_present_overlays(SDL_Surface* top, SDL_Surface* bottom) {
  overlay_top = top;
  overlay_bottom = bottom;
}

void gpu_present_close() {
  drop_prescaled();
  if (frame) SDL_DestroyTexture(frame);
  frame = nullptr;
  if (renderer) SDL_DestroyRenderer(renderer);
  renderer = nullptr;
}
