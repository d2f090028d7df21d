/*
 * Shows the emulated display in a resizable SDL window and turns SDL's events into key presses,
 * fullscreen switches or the end of the program. window_open must succeed first; until then, and
 * after window_close, window_scanout and window_events return at once. Both end in present, which
 * converts the whole picture and scales it in two steps. The redraw flag carries a repaint request
 * from the event side to whichever of the two runs next.
 */
#include "host/window.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "framework/audio_out.h"
#include "framework/keyboard.h"
#include "framework/vga.h"
#include "host/scanout.h"

namespace {

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
SDL_Texture* frame = nullptr;    // the 320x200 picture
SDL_Texture* sharp = nullptr;    // the picture at whole multiples, nearest-neighbour
int sharp_w = 0, sharp_h = 0;

uint32_t pixels[vga_bytes];
// What was last shown, to skip redrawing a display that has not changed.
uint8_t shown_vram[vga_bytes];
vga_rgb shown_dac[256];
// No copy has been taken yet.
int shown_mode = -1;
bool redraw = true;

// The picture's place in the window: the largest 4:3 rectangle, centred.
SDL_Rect display_rect() {
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer, &w, &h);
  SDL_Rect r;
  // Cross-multiplied to compare the shapes without fractions: 1000x600 gives 3000 > 2400, so the
  // picture is 800x600 with 100 pixels of bar on each side.
  if (w * 3 > h * 4) {
    r.h = h;
    r.w = h * 4 / 3;
  } else {
    r.w = w;
    r.h = w * 3 / 4;
  }
  r.x = (w - r.w) / 2;
  r.y = (h - r.h) / 2;
  return r;
}

// Sharp scaling: blow the picture up by whole factors with nearest
// neighbour, then smooth only the last, fractional step.
void ensure_sharp_texture(const SDL_Rect& dest) {
  // At least 1, so a window smaller than the picture still gets a texture of valid size. A 960x720
  // picture gives 3 and 3: a 960x600 texture, stretched only in height at the end.
  const int fx = dest.w / vga_width > 0 ? dest.w / vga_width : 1;
  const int fy = dest.h / vga_height > 0 ? dest.h / vga_height : 1;
  if (sharp && sharp_w == fx * vga_width && sharp_h == fy * vga_height) return;
  if (sharp) SDL_DestroyTexture(sharp);
  sharp_w = fx * vga_width;
  sharp_h = fy * vga_height;
  sharp = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, sharp_w,
                            sharp_h);
  if (sharp) SDL_SetTextureScaleMode(sharp, SDL_ScaleModeLinear);
}

// Compares with the copies of the last differing display and refreshes them when something
// differs, so a second call without a change in between returns false.
bool display_changed() {
  const int mode = vga_mode();
  const bool same = mode == shown_mode && std::memcmp(shown_vram, vga_memory(), vga_bytes) == 0 &&
                    std::memcmp(shown_dac, vga_dac(), sizeof shown_dac) == 0;
  if (same) return false;
  shown_mode = mode;
  std::memcpy(shown_vram, vga_memory(), vga_bytes);
  std::memcpy(shown_dac, vga_dac(), sizeof shown_dac);
  return true;
}

void present() {
  scanout_rgb(pixels);
  SDL_UpdateTexture(frame, nullptr, pixels, vga_width * 4);
  const SDL_Rect dest = display_rect();
  ensure_sharp_texture(dest);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  // Without the intermediate texture the frame is stretched straight to its place, with nearest
  // neighbour throughout.
  if (sharp) {
    SDL_SetRenderTarget(renderer, sharp);
    SDL_RenderCopy(renderer, frame, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
    // Cleared only once the window is the target again, which paints the bars around the picture
    // black.
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, sharp, nullptr, &dest);
  } else {
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, frame, nullptr, &dest);
  }
  SDL_RenderPresent(renderer);
}

// _exit runs no exit handlers and flushes no streams, hence the explicit closing and the fflush.
// Audio goes first because window_close ends with SDL_Quit, which shuts down every SDL subsystem.
[[noreturn]] void quit_now() {
  audio_out_close();
  window_close();
  std::fflush(stdout);
  _exit(0);
}

void toggle_fullscreen() {
  const bool full = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  redraw = true;
}

bool is_modifier(SDL_Keycode k) {
  switch (k) {
    case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LCTRL: case SDLK_RCTRL:
    case SDLK_LALT: case SDLK_RALT: case SDLK_LGUI: case SDLK_RGUI:
    case SDLK_CAPSLOCK: case SDLK_NUMLOCKCLEAR: case SDLK_MODE:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool window_open(std::string* why) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    *why = SDL_GetError();
    return false;
  }
  window = SDL_CreateWindow("Kelvar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 960, 720,
                            SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  // The sharp texture is drawn into, so the renderer must support target textures; the software
  // renderer is the fallback.
  if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
  if (window && !renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (renderer)
    frame = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                              vga_width, vga_height);
  // A failure in any of the steps above leaves frame null, so this one test covers them all. The
  // message is copied before window_close makes further SDL calls.
  if (!frame) {
    *why = SDL_GetError();
    window_close();
    return false;
  }
  SDL_SetTextureScaleMode(frame, SDL_ScaleModeNearest);
  // 320x240, the smallest 4:3 window that holds every column and row.
  SDL_SetWindowMinimumSize(window, vga_width, vga_height * 6 / 5);
  present();
  return true;
}

void window_scanout(uint64_t) {
  if (!window) return;
  // display_changed stands first so that its copies are brought up to date even when redraw is
  // already set.
  if (display_changed() || redraw) {
    redraw = false;
    present();
  }
}

void window_events() {
  if (!window) return;
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_now();
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_now();
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_EXPOSED)
          redraw = true;
        break;
      case SDL_KEYDOWN: {
        const SDL_Keycode k = e.key.keysym.sym;
        const bool alt_enter =
            (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
        if (k == SDLK_F11 || alt_enter) {
          // A held key repeats; without this test the window would flip back and forth.
          if (!e.key.repeat) toggle_fullscreen();
        } else if (k == SDLK_c && (e.key.keysym.mod & KMOD_CTRL)) {
          quit_now();
        } else if (!e.key.repeat && !is_modifier(k)) {
          key_press(static_cast<int>(k));
        }
        break;
      }
      default:
        break;
    }
  }
  // Once after the queue is empty, so a burst of resize events costs one repaint, and an exposed
  // window is repainted even if the display stands still.
  if (redraw) {
    redraw = false;
    present();
  }
}

void window_close() {
  if (sharp) SDL_DestroyTexture(sharp);
  if (frame) SDL_DestroyTexture(frame);
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  // The null pointers make a second call skip the destroy calls.
  sharp = frame = nullptr;
  renderer = nullptr;
  window = nullptr;
  SDL_Quit();
}
