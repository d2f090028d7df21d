#include "host/window/window.h"

#include <SDL.h>

#include <bit>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "framework/keyboard.h"
#include "framework/quit.h"
#include "framework/scanout.h"
#include "framework/vga.h"
#include "host/frame_blend.h"
#include "host/gentle.h"
#include "host/window/change_map.h"
#include "host/window/changed_area.h"
#include "host/window/display_lost.h"
#include "host/window/gpu_present.h"
#include "host/window/letterbox.h"
#include "host/window/present_pacing.h"
#include "host/window/readout.h"
#include "host/window/screenshot.h"
#include "host/window/seek_bar.h"
#include "host/window/sharp_scale.h"
#include "host/window/stderr_muted.h"
#include "host/window/study_keys.h"
#include "host/window/study_trace.h"
#include "host/window/x11_window_manager.h"

namespace {

#ifdef KELVAR_NEVER_PRESENTS
constexpr bool never_presents = true;
#else
constexpr bool never_presents = false;
#endif

SDL_Window* window = nullptr;
sharp_scaler scaler;
// Windows whose surface is not 4 bytes a pixel (16-bit displays): the
// picture is scaled into this one and SDL converts it when blitting.
SDL_Surface* staging = nullptr;
// SDL's renderer draws the window (the GPU scales) instead of the scaler;
// its frame texture's pixel format.
bool on_gpu = false;
SDL_PixelFormat* texture_format = nullptr;
// The title, naming the way the window is drawn.
std::string title;

uint32_t pixels[vga_bytes];
// --present blend: the mix is made in pixels only where it changed, so
// pixels must hold the last mix, in the layout it is made in now.
bool blended = false;
bool pixels_hold_mix = false;
pixel_layout mixed_layout;
bool gentle = false;
// What was last shown, to skip redrawing a display that has not changed.
uint8_t shown_vram[vga_bytes];
vga_rgb shown_dac[256];
int shown_mode = -1;
// Where the last scan-out taken differed from the one before it, group by
// group: what an unblended present redraws.
change_map shown_changes;
bool redraw = true;
// When the title goes back to plain "Kelvar" after naming a screenshot.
uint32_t title_until = 0;
std::string screenshot_dir;
// Study mode: the viewer's keys, and the readout and the seek bar laid
// over the picture; the status of the scan-out on screen.
bool study = false;
readout study_readout;
seek_bar study_bar;
study_status shown_status;
// The tick of the last scan-out the window was given.
uint64_t given_tick = 0;

// Full screen is SDL's when a window manager makes it so; on a bare X
// server the window covers the screen itself, from where it was.
bool fullscreen = false;
bool window_manager = true;
SDL_Rect windowed_place;
// The pointer hides this long after it last moved in the window.
constexpr uint32_t pointer_idle_ms = 2000;
uint32_t pointer_moved_at = 0;
bool pointer_shown = true;

// The part of the display that differs from what was last shown, which it
// then remembers as shown.
pixel_rect display_changes() {
  const display_state now = {vga_mode(), vga_memory(), vga_dac()};
  const pixel_rect r = changed_area({shown_mode, shown_vram, shown_dac}, now, &shown_changes);
  if (r.w <= 0) return r;
  shown_mode = now.mode;
  const size_t from = static_cast<size_t>(r.y) * vga_width;
  std::memcpy(shown_vram + from, now.pixels + from, static_cast<size_t>(r.h) * vga_width);
  std::memcpy(shown_dac, now.dac, sizeof shown_dac);
  return r;
}

// The shown colours of the pixels in r, through lut, into pixels.
void look_up(const uint32_t* lut, const pixel_rect& r) {
  for (int y = r.y; y < r.y + r.h; ++y) {
    const uint8_t* in = shown_vram + y * vga_width;
    uint32_t* out = pixels + y * vga_width;
    for (int x = r.x; x < r.x + r.w; ++x) out[x] = lut[in[x]];
  }
}

// The same for the groups of pixels marked in groups.
void look_up(const uint32_t* lut, const change_map& groups) {
  for (int y = 0; y < vga_height; ++y) {
    const uint8_t* in = shown_vram + y * vga_width;
    uint32_t* out = pixels + y * vga_width;
    for (uint64_t row = groups.rows[y]; row != 0; row &= row - 1) {
      const int x = std::countr_zero(row) * change_group_width;
      for (int i = x; i < x + change_group_width; ++i) out[i] = lut[in[i]];
    }
  }
}

// The colours the dump writes, as the 32-bit pixels format takes them (all
// black in text mode, whatever the frame buffer holds).
void make_lut(const SDL_PixelFormat* format, uint32_t* lut) {
  uint8_t palette[768];
  scanout_palette(shown_mode, shown_dac, palette);
  if (gentle) gentle_soften(shown_vram, palette);
  for (int i = 0; i < 256; ++i)
    lut[i] = SDL_MapRGB(format, palette[3 * i], palette[3 * i + 1], palette[3 * i + 2]);
}

// The shown colours of the pixels in r, through the format, into pixels;
// the mix where it is blended.
template <typename area>
void look_up_shown(const SDL_PixelFormat* format, const area& r) {
  pixels_hold_mix = false;
  uint32_t lut[256];
  make_lut(format, lut);
  look_up(lut, r);
}

// The format pixels go to the screen in: the renderer's texture, else the
// window's surface (or the 32-bit staging surface beside a narrower one).
const SDL_PixelFormat* pixels_format() {
  if (on_gpu) return texture_format;
  const SDL_Surface* surface = SDL_GetWindowSurface(window);
  return surface && surface->format->BytesPerPixel == 4 ? surface->format : texture_format;
}

// Makes the part of the mix that changed in pixels, and returns it: all of
// it when pixels hold anything else.
pixel_rect make_mix(const present_mix& mix) {
  const SDL_PixelFormat* format = pixels_format();
  const pixel_layout layout = {format->Rshift, format->Gshift, format->Bshift, format->Amask};
  pixel_rect r = mix.changed;
  if (!pixels_hold_mix || layout.red_shift != mixed_layout.red_shift ||
      layout.green_shift != mixed_layout.green_shift ||
      layout.blue_shift != mixed_layout.blue_shift || layout.always != mixed_layout.always)
    r = {0, 0, vga_width, vga_height};
  frame_blend_packed(mix.sources, mix.count, layout, r.x, r.y, r.w, r.h, pixels);
  pixels_hold_mix = true;
  mixed_layout = layout;
  return r;
}

// Study mode's overlays for a window w wide: the readout over its top, the
// seek bar over its bottom, each null when not shown.
struct overlays {
  SDL_Surface* top = nullptr;
  SDL_Surface* bottom = nullptr;
  bool any() const { return top || bottom; }
};

overlays study_overlays(int w) {
  if (!study) return {};
  uint8_t palette[768];
  scanout_palette(shown_mode, shown_dac, palette);
  study_status now = shown_status;
  const study_status state = study_state();
  now.paused = state.paused;
  now.speed = state.speed;
  return {study_readout.draw(w, now, palette), study_bar.draw(w, now.refresh, SDL_GetTicks())};
}

// Through SDL's renderer: only the changed pixels are looked up and sent.
void present_gpu(pixel_rect changed) {
  int w = 0;
  SDL_GetRendererOutputSize(SDL_GetRenderer(window), &w, nullptr);
  const overlays over = study_overlays(w);
  gpu_present_overlays(over.top, over.bottom);
  if (over.any()) redraw = true;
  if (redraw) changed = {0, 0, vga_width, vga_height};
  // A mix is in pixels already.
  if (!blended && changed.w > 0) look_up_shown(texture_format, changed);
  gpu_present_draw(pixels, changed, redraw);
  redraw = false;
}

// Scales the display straight into the window's own surface: no renderer,
// so no GPU emulation on machines without one, and only what changed is
// redrawn and sent to the window system.
void present(pixel_rect changed) {
  if (never_presents) return;
  if (on_gpu) return present_gpu(changed);
  SDL_Surface* window_surface = SDL_GetWindowSurface(window);
  if (!window_surface) return;
  SDL_Surface* surface = window_surface;
  if (window_surface->format->BytesPerPixel != 4) {
    if (!staging || staging->w != window_surface->w || staging->h != window_surface->h) {
      SDL_FreeSurface(staging);
      staging = SDL_CreateRGBSurfaceWithFormat(0, window_surface->w, window_surface->h, 32,
                                               SDL_PIXELFORMAT_XRGB8888);
      if (!staging) return;
      redraw = true;
    }
    surface = staging;
  }
  const pixel_rect dest = letterbox(surface->w, surface->h);
  if (dest.w <= 0 || dest.h <= 0) return;
  if (scaler.width() != dest.w || scaler.height() != dest.h) {
    scaler.resize(dest.w, dest.h);
    redraw = true;
  }
  // The overlays cover the picture's top and bottom: they are drawn whole
  // each time, over a picture drawn whole.
  const overlays over = study_overlays(surface->w);
  if (over.any()) redraw = true;
  if (redraw) {
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    changed = {0, 0, vga_width, vga_height};
    change_map_all(&shown_changes);
  }
  if (changed.w <= 0) return;
  // Any change of colours changes the whole picture, so the pixels outside
  // the change still hold the colours they show. A mix is in pixels
  // already; the newest scan-out is redrawn only in the groups of pixels
  // that changed, which its rectangle holds.
  if (!blended) look_up_shown(surface->format, shown_changes);

  if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
  const int pitch = surface->pitch / 4;
  uint32_t* origin = static_cast<uint32_t*>(surface->pixels) + dest.y * pitch + dest.x;
  const pixel_rect drawn = blended ? scaler.draw(pixels, origin, pitch, changed)
                                   : scaler.draw_groups(pixels, origin, pitch, shown_changes);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (over.top) SDL_BlitSurface(over.top, nullptr, surface, nullptr);
  if (over.bottom) {
    SDL_Rect at = {0, surface->h - over.bottom->h, over.bottom->w, over.bottom->h};
    SDL_BlitSurface(over.bottom, nullptr, surface, &at);
  }
  if (surface != window_surface) {
    SDL_Rect from = {0, 0, surface->w, surface->h};
    if (!redraw) from = {dest.x + drawn.x, dest.y + drawn.y, drawn.w, drawn.h};
    SDL_Rect to = from;
    SDL_BlitSurface(surface, &from, window_surface, &to);
  }
  if (redraw) {
    SDL_UpdateWindowSurface(window);
  } else if (drawn.w > 0) {
    const SDL_Rect rect = {dest.x + drawn.x, dest.y + drawn.y, drawn.w, drawn.h};
    SDL_UpdateWindowSurfaceRects(window, &rect, 1);
  }
  redraw = false;
}

// Saves what the window shows (the last scan-out, not the frame the show
// may be drawing) and names the file in the title for a few seconds.
void screenshot() {
  uint8_t palette[768];
  scanout_palette(shown_mode, shown_dac, palette);
  static uint8_t black[vga_bytes];
  const uint8_t* picture = shown_mode == vga_mode_320x200 ? shown_vram : black;
  std::string error;
  const std::string name = save_screenshot(screenshot_dir, picture, palette, &error);
  const std::string shown =
      name.empty() ? "Kelvar - no screenshot: " + error : "Kelvar - saved " + name;
  SDL_SetWindowTitle(window, shown.c_str());
  title_until = SDL_GetTicks() + 3000;
}

// Closing the window, Escape or Ctrl-C ends the show at once, as a failure
// (not a complete show), with one line naming how; the music and the
// window go in the registered shutdown steps.
[[noreturn]] void quit_now(const char* how) {
  quit(status_failed, std::string("kelvar: stopped by ") + how);
}

void set_fullscreen(bool on) {
  if (on == fullscreen) return;
  fullscreen = on;
  redraw = true;
  if (window_manager) {
    SDL_SetWindowFullscreen(window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    return;
  }
  if (on) {
    SDL_GetWindowPosition(window, &windowed_place.x, &windowed_place.y);
    SDL_GetWindowSize(window, &windowed_place.w, &windowed_place.h);
    SDL_Rect screen;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window), &screen) != 0) return;
    SDL_SetWindowBordered(window, SDL_FALSE);
    SDL_SetWindowPosition(window, screen.x, screen.y);
    SDL_SetWindowSize(window, screen.w, screen.h);
    SDL_RaiseWindow(window);
  } else {
    SDL_SetWindowSize(window, windowed_place.w, windowed_place.h);
    SDL_SetWindowPosition(window, windowed_place.x, windowed_place.y);
    SDL_SetWindowBordered(window, SDL_TRUE);
  }
}

// Hidden in full screen, and in the window once it has been still a while.
void show_pointer_as_due() {
  const bool due =
      !fullscreen && !SDL_TICKS_PASSED(SDL_GetTicks(), pointer_moved_at + pointer_idle_ms);
  if (due == pointer_shown) return;
  pointer_shown = due;
  SDL_ShowCursor(due ? SDL_ENABLE : SDL_DISABLE);
}

// Why SDL found no window system, for the one line the program prints: the
// libraries' own messages are muted, so say which of them failed and why.
std::string no_window_system() {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  std::string why = display && *display ? std::string("X11: cannot connect to ") + display
                                        : std::string("X11: DISPLAY is not set");
  if (!runtime || !*runtime)
    why += "; Wayland: XDG_RUNTIME_DIR is not set";
  else
    why += std::string("; Wayland: cannot connect to ") +
           (wayland && *wayland ? wayland : "wayland-0");
  return why;
}

bool is_modifier(SDL_Keycode k) {
  switch (k) {
    case SDLK_LSHIFT:
    case SDLK_RSHIFT:
    case SDLK_LCTRL:
    case SDLK_RCTRL:
    case SDLK_LALT:
    case SDLK_RALT:
    case SDLK_LGUI:
    case SDLK_RGUI:
    case SDLK_CAPSLOCK:
    case SDLK_NUMLOCKCLEAR:
    case SDLK_MODE:
      return true;
    default:
      return false;
  }
}

// The window's size in the pointer's coordinates.
int window_width() {
  int w = 0;
  SDL_GetWindowSize(window, &w, nullptr);
  return w;
}
int window_height() {
  int h = 0;
  SDL_GetWindowSize(window, nullptr, &h);
  return h;
}

// The refresh rate of the display the window is on, as SDL reports it.
uint32_t display_millihertz() {
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window, &mode) == 0 && mode.refresh_rate > 0)
    return static_cast<uint32_t>(mode.refresh_rate) * 1000;
  const int index = SDL_GetWindowDisplayIndex(window);
  if (index >= 0 && SDL_GetCurrentDisplayMode(index, &mode) == 0 && mode.refresh_rate > 0)
    return static_cast<uint32_t>(mode.refresh_rate) * 1000;
  return present_unknown_display_millihertz;
}

}  // namespace

bool window_open(const window_settings& settings, std::string* why) {
  const renderer_choice choice = settings.renderer;
  const window_shape& shape = settings.shape;
  screenshot_dir = settings.screenshot_dir;
  gentle = settings.gentle;
  study = settings.study;
  if (study) study_trace_start();
  // The window system's own framebuffer: a GPU-backed one buys nothing for
  // a plain copy, and on machines without a GPU it means software OpenGL.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Stop signals go through the program's own flag, as in every mode.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  int started;
  {
    const stderr_muted quiet;
    started = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  if (started != 0) {
    *why = no_window_system();
    return false;
  }
  // Without a display SDL falls back to drivers that draw into memory
  // nobody sees.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
    *why = no_window_system();
    window_close();
    return false;
  }
  // Before the window exists, so that no moment of the show is left to
  // Xlib's own handler, which ends the program with status 1.
  if (driver && std::strcmp(driver, "x11") == 0) display_lost_watch();
  pixel_rect size = {0, 0, shape.width, shape.height};
  SDL_Rect usable;
  if (size.w == 0)
    size = SDL_GetDisplayUsableBounds(0, &usable) == 0 ? window_size_for(usable.w, usable.h)
                                                       : window_size_for(0, 0);
  window = SDL_CreateWindow("Kelvar", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.w,
                            size.h, SDL_WINDOW_RESIZABLE);
  std::string renderer;
  texture_format = SDL_AllocFormat(SDL_PIXELFORMAT_XRGB8888);
  on_gpu = window && texture_format && choice != renderer_choice::cpu &&
           gpu_present_open(window, choice == renderer_choice::automatic,
                            settings.present != present_mode::content, &renderer);
  if (window && choice == renderer_choice::gpu && !on_gpu)
    std::fprintf(stderr, "kelvar: no SDL renderer (%s); the program scales the picture\n",
                 renderer.c_str());
  title = on_gpu ? "Kelvar (gpu: " + renderer + ")" : "Kelvar (cpu)";
  if (window) SDL_SetWindowTitle(window, title.c_str());
  if (!window || (!on_gpu && !SDL_GetWindowSurface(window))) {
    *why = SDL_GetError();
    window_close();
    return false;
  }
  SDL_SetWindowMinimumSize(window, vga_width, vga_height * 6 / 5);
  window_manager = x11_has_window_manager(window);
  set_fullscreen(shape.fullscreen);
  pointer_moved_at = SDL_GetTicks();
  show_pointer_as_due();
  present_pacing_start(settings.present, display_millihertz(), gentle);
  present({});
  return true;
}

// Shows what present_pacing said to: the newest scan-out (changed where it
// differs from the one shown before) or a mix.
void show(present_now now, const present_mix& mix, pixel_rect changed) {
  // Blend mode shows nothing but mixes (a redraw after an expose draws the
  // newest scan-out whole, and the next mix is then made whole), so pixels
  // never mixes the two.
  blended = now == present_now::blended;
  if (blended) changed = make_mix(mix);
  present(changed);
  blended = false;
  if (study) study_trace_shown(shown_status.refresh);
}

void window_scanout(uint64_t tick) {
  if (!window) return;
  present_mix mix;
  present_now now = present_pacing_take(tick, &mix);
  // Study mode: the display's cadence paces a show that plays. A scan-out
  // that does not follow the one before (a seek's landing) or comes while
  // paused (a step) is the viewer's answer and goes up at once.
  if (study && (tick != given_tick + 1 || study_state().paused)) now = present_now::newest;
  given_tick = tick;
  // Woken for each display refresh, the window shows this scan-out in a
  // mix a few display refreshes on.
  const bool kept_for_wake = present_pacing_wake_due() != 0;
  if (now == present_now::nothing && !kept_for_wake) return;
  // What F12 saves stays the newest scan-out, never a mix.
  const pixel_rect changed = display_changes();
  if (study) {
    // The clock tells study mode of this scan-out only once it is shown.
    shown_status.refresh = tick - 1;
    shown_status.part = vga_label_part();
    shown_status.step = vga_label_step();
  }
  if (now != present_now::nothing) show(now, mix, changed);
}

uint64_t window_wake_due() { return window ? present_pacing_wake_due() : 0; }

void window_wake() {
  present_mix mix;
  const present_now now = present_pacing_wake(&mix);
  if (now != present_now::nothing) show(now, mix, {});
}

void window_events() {
  if (!window) return;
  quit_if_stopped();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit_now("closing the window");
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_now("closing the window");
        // A window manager may take full screen away by itself.
        if (window_manager) fullscreen = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
            e.window.event == SDL_WINDOWEVENT_EXPOSED)
          redraw = true;
        break;
      case SDL_KEYDOWN: {
        const SDL_Keycode k = e.key.keysym.sym;
        const bool alt_enter =
            (k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT);
        if (k == SDLK_F11 || alt_enter) {
          if (!e.key.repeat) set_fullscreen(!fullscreen);
        } else if (k == SDLK_ESCAPE) {
          quit_now("Escape");
        } else if (k == SDLK_c && (e.key.keysym.mod & KMOD_CTRL)) {
          quit_now("Ctrl-C");
        } else if (k == SDLK_F12) {
          if (!e.key.repeat) screenshot();
        } else if (study) {
          study_trace_key(e.key);
          // The viewer's keys never reach the show; Enter sends it one.
          if (k == SDLK_i && !e.key.repeat)
            study_readout.toggle();
          else
            study_key(e.key);
          redraw = true;
        } else if (!e.key.repeat && !is_modifier(k)) {
          key_press(static_cast<int>(k));
        }
        break;
      }
      case SDL_MOUSEMOTION:
        pointer_moved_at = SDL_GetTicks();
        if (study) {
          study_bar.pointer_moved(e.motion.x, e.motion.y, window_width(), window_height(),
                                  pointer_moved_at);
          redraw = true;
        }
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (study && e.button.button == SDL_BUTTON_LEFT) {
          pointer_moved_at = SDL_GetTicks();
          study_bar.pressed(e.button.x, e.button.y, window_width(), window_height(),
                            pointer_moved_at);
          redraw = true;
        }
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) study_bar.released();
        break;
      default:
        break;
    }
  }
  show_pointer_as_due();
  if (study && study_bar.hiding_due(SDL_GetTicks())) redraw = true;
  if (title_until != 0 && SDL_TICKS_PASSED(SDL_GetTicks(), title_until)) {
    SDL_SetWindowTitle(window, title.c_str());
    title_until = 0;
  }
  if (redraw) present({});
}

void window_close() {
  // A lost display cannot be closed: SDL would talk to it again.
  if (display_lost()) return;
  gpu_present_close();
  on_gpu = false;
  if (texture_format) SDL_FreeFormat(texture_format);
  texture_format = nullptr;
  if (window) SDL_DestroyWindow(window);
  window = nullptr;
  SDL_FreeSurface(staging);
  staging = nullptr;
  SDL_Quit();
}
