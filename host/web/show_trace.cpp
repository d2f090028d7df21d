#include "host/web/show_trace.h"

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <vector>

#include "framework/scanout.h"
#include "framework/vga.h"

namespace {

uint64_t sound_hash = fnv1a64_start;
uint64_t sound_frames = 0;

struct part_work {
  std::string part;
  uint64_t scanouts;
  double ms;
};
std::vector<part_work> work;
std::chrono::steady_clock::time_point work_since;
bool working = false;

std::string hex(uint64_t h) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, h);
  return text;
}

}  // namespace

uint64_t fnv1a64(const uint8_t* data, uint64_t n, uint64_t h) {
  for (uint64_t i = 0; i < n; ++i) {
    h ^= data[i];
    h *= 0x100000001b3ull;
  }
  return h;
}

std::string show_trace_frame(uint64_t tick) {
  static uint8_t pixels[vga_bytes];
  static uint8_t palette[768];
  scanout_indexed(pixels, palette);
  const uint64_t h = fnv1a64(palette, sizeof palette, fnv1a64(pixels, sizeof pixels));
  return "frame\t" + std::to_string(tick) + "\t" + vga_label_part() + "\t" +
         std::to_string(vga_label_step()) + "\t" + hex(h);
}

void show_trace_sound(const int16_t* samples, int frames) {
  for (int i = 0; i < frames * 2 && sound_frames < show_trace_sound_frames; ++i) {
    const uint16_t s = static_cast<uint16_t>(samples[i]);
    const uint8_t bytes[2] = {static_cast<uint8_t>(s & 0xff), static_cast<uint8_t>(s >> 8)};
    sound_hash = fnv1a64(bytes, 2, sound_hash);
    if (i % 2 == 1) ++sound_frames;
  }
}

std::string show_trace_sound_row() {
  return "sound\t" + std::to_string(sound_frames) + "\t" + hex(sound_hash);
}

void show_trace_work_begin() {
  const auto now = std::chrono::steady_clock::now();
  if (working) {
    const double ms = std::chrono::duration<double, std::milli>(now - work_since).count();
    const std::string part = vga_label_part();
    part_work* row = nullptr;
    for (part_work& w : work)
      if (w.part == part) row = &w;
    if (!row) row = &work.emplace_back(part_work{part, 0, 0.0});
    ++row->scanouts;
    row->ms += ms;
  }
}

void show_trace_work_end() {
  work_since = std::chrono::steady_clock::now();
  working = true;
}

std::string show_trace_work_rows() {
  std::string rows;
  for (const part_work& w : work) {
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.3f", w.ms);
    rows += "work\t" + w.part + "\t" + std::to_string(w.scanouts) + "\t" + ms + "\n";
  }
  return rows;
}
