/*
 * Mixes scan-outs into video frames: add files each one in a ring, and covered and draw ask the
 * same cadence which scan-outs frame n takes, so a frame must be drawn before newer ones overwrite
 * its slots.
 */
#include "host/capture/capture_blend.h"

#include <cstring>

#include "framework/vga.h"
#include "host/frame_blend.h"

capture_blender::capture_blender(int fps)
    : cadence_(present_cadence_for(static_cast<uint32_t>(fps) * 1000, present_mode::blend)) {
  for (scan& s : scans_) {
    s.pixels.resize(vga_bytes);
    s.palette.resize(768);
  }
}

void capture_blender::add(uint64_t k, const uint8_t* pixels, const uint8_t* palette) {
  scan& s = scans_[k % kept];
  s.k = k;
  std::memcpy(s.pixels.data(), pixels, vga_bytes);
  std::memcpy(s.palette.data(), palette, 768);
  newest_ = k;
}

bool capture_blender::covered(uint64_t n) const {
  const present_pick p = present_pick_at(cadence_, n);
  return p.scanout[p.count - 1] <= newest_;
}

void capture_blender::draw(uint64_t n, uint8_t* rgb) const {
  const present_pick p = present_pick_at(cadence_, n);
  blend_source sources[present_most_blended];
  for (int i = 0; i < p.count; ++i) {
    // A scan-out that has not come lends its weight to the newest: with picks 7 and 8 and newest_
    // 7, both sources read scan 7.
    const scan& s = scans_[(p.scanout[i] <= newest_ ? p.scanout[i] : newest_) % kept];
    sources[i] = {s.pixels.data(), s.palette.data(), p.weight[i]};
  }
  frame_blend(sources, p.count, rgb);
}
