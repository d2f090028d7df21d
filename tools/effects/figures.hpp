#pragma once
// The pictures of docs/effects.md, made by the parts' own code from their
// real tables and buffers: nothing here draws an effect a second time.

#include <filesystem>
#include <string>
#include <vector>

#include "tools/effects/indexed_picture.hpp"

namespace effects {

struct figure {
  std::string file;
  indexed_picture picture;
};

// The emulated colour table as the display shows it: 6-bit entries widened
// to 8 bits.
palette shown_colours();

// glow.png: the glow over data_dir/1.dgf after 1, 20, 100 and 200 frames,
// with its palette below.
std::vector<figure> glow_figures(const std::filesystem::path& data_dir);
// radtab.png and angtab.png, the tunnel's depth and angle tables as grey
// ramps; texture.png, the texture under the colours the tunnel shows, with
// the tunnel's colour table below; tunnel_frame.png, a frame with a credit.
std::vector<figure> tunnel_figures();
// torus_frame.png, one frame as the show draws it with the four colour
// ramps below, and torus_order.png, the same frame's faces as outlines in
// the order they are drawn, far to near. The scene stays built afterwards,
// as the show leaves it.
std::vector<figure> torus_figures();

// Every figure, in the order the document shows them.
std::vector<figure> all_figures(const std::filesystem::path& data_dir);

}  // namespace effects
