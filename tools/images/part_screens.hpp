#pragma once

#include "tools/images/image.hpp"

#include <array>
#include <cstdint>
#include <vector>

namespace images {

// What the parts put on the screen, made by the parts' own code from the
// pictures just generated (not the ones linked into the show), and the
// colour table they load, widened to 8 bits as the display widens it.
struct PartScreen {
  std::vector<std::uint8_t> pixels;  // 320x200 colour-table entries
  std::array<Rgb8, 256> palette;
};

// The tunnel's screen before its first frame: the side panel in its band,
// entry 0 elsewhere, under the colours the tunnel run loads.
PartScreen tunnel_screen(const Picture& texture, const Picture& side);

// Stamps credit on a tunnel screen where and as the tunnel run stamps it.
void stamp_credit(PartScreen& screen, const Picture& credit);

// The glow over mask after the given number of frames, as the picture part
// shows it: only the rows it draws, under the glow's colours.
PartScreen glow_screen(const IndexedImage& mask, int frames);

}  // namespace images
