/*
 * Turns a study status into one line of text and paints it, with the palette as a strip below,
 * into a surface that is kept between calls. The draw step builds the line first and repaints only
 * if the width, line or palette differs from what was last painted. The readout owns the surface:
 * a new width or the destructor frees it, so a caller must not free it or hold it across a later
 * draw.
 */
#include "host/window/readout.h"

#include <cstdio>
#include <cstring>

#include "framework/pcclock.h"
#include "host/window/overlay_text.h"

namespace {

constexpr int text_px = 14;  // cap height of the text in window pixels
constexpr int margin = 8;
constexpr int strip_px = 12;
constexpr int height = margin + text_px + margin + strip_px + margin;
// The band's darkness: the picture shows through it a little.
constexpr uint8_t band_alpha = 176;

std::string upper(const char* s) {
  std::string out = s;
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

}  // namespace

std::string readout_line(const study_status& s, uint64_t last) {
  // Multiplying before dividing keeps the hundredths: 2073 here prints as 00:20.73.
  const uint64_t centis = s.refresh * pc_dots_per_refresh * 100 / pc_dot_clock_hz;
  char speed[16];
  if (s.speed.den == 1)
    std::snprintf(speed, sizeof speed, "%d", s.speed.num);
  else
    std::snprintf(speed, sizeof speed, "%d/%d", s.speed.num, s.speed.den);
  char line[160];
  std::snprintf(line, sizeof line, "%llu/%llu  %s %u  %02llu:%02llu.%02llu  SPEED %s  %s",
                static_cast<unsigned long long>(study_number(s.refresh)),
                static_cast<unsigned long long>(study_number(last)),
                upper(s.part).c_str(), s.step, static_cast<unsigned long long>(centis / 6000),
                static_cast<unsigned long long>(centis / 100 % 60),
                static_cast<unsigned long long>(centis % 100), speed,
                s.paused ? "PAUSED" : "PLAYING");
  return line;
}

readout::~readout() { SDL_FreeSurface(surface_); }

SDL_Surface* readout::draw(int width, const study_status& status, const uint8_t* palette) {
  if (!shown_ || width <= 2 * margin) return nullptr;
  const std::string line = readout_line(status, study_last_refresh());
  if (surface_ && surface_->w == width && line == line_ && std::memcmp(palette, palette_, 768) == 0)
    return surface_;
  if (!surface_ || surface_->w != width) {
    // Freeing null is harmless, so the first draw comes this way too. If creation then fails,
    // surface_ is null and the next draw tries again.
    SDL_FreeSurface(surface_);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) return nullptr;
    SDL_SetSurfaceBlendMode(surface_, SDL_BLENDMODE_BLEND);
  }
  line_ = line;
  std::memcpy(palette_, palette, 768);
  // The fill replaces pixels, alpha included, rather than blending, which erases the previous
  // text.
  SDL_FillRect(surface_, nullptr, SDL_MapRGBA(surface_->format, 0, 0, 0, band_alpha));
  overlay_text(surface_, margin, margin, text_px, line);
  // The colour table, index 0 on the left, each colour an equal share of
  // the band.
  const int strip_y = margin + text_px + margin;
  const int strip_w = width - 2 * margin;
  for (int i = 0; i < 256; ++i) {
    // Both edges come from one formula, so neighbours meet without gaps: a 640 pixel strip gives
    // colour 0 columns 0 to 1 and colour 1 columns 2 to 4.
    const int x0 = margin + strip_w * i / 256, x1 = margin + strip_w * (i + 1) / 256;
    const SDL_Rect r = {x0, strip_y, x1 - x0, strip_px};
    SDL_FillRect(
        surface_, &r,
        SDL_MapRGBA(surface_->format, palette[3 * i], palette[3 * i + 1], palette[3 * i + 2], 255));
  }
  return surface_;
}
