#include "tools/effects/figures.hpp"

#include "framework/vga.h"

namespace effects {

palette shown_colours() {
  const vga_rgb* dac = vga_dac();
  palette colours{};
  for (int i = 0; i < 256; ++i)
    colours[i] = {expand6(dac[i].r), expand6(dac[i].g), expand6(dac[i].b)};
  return colours;
}

std::vector<figure> all_figures(const std::filesystem::path& data_dir) {
  std::vector<figure> all = glow_figures(data_dir);
  for (auto* part : {tunnel_figures, torus_figures})
    for (figure& f : part()) all.push_back(std::move(f));
  return all;
}

}  // namespace effects
