#include "framework/demo.h"
#include "framework/vga.h"
#include "tools/effects/figures.hpp"
#include "tunnel/colours.h"
#include "tunnel/tunnel.h"

namespace effects {

namespace {

// The run's frame with the third credit on it: frames 151-154 stamp it.
constexpr int credit_frame = 152;
// The tunnel's colour table, an entry a pixel, below the texture.
constexpr int gap = 6, strip_height = 12;
// An entry the tunnel never sets: black here, as the torus part leaves it.
constexpr std::uint8_t unset_entry = texture_last + 1;

palette greys() {
  palette colours{};
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<std::uint8_t>(i);
    colours[i] = {v, v, v};
  }
  return colours;
}

figure table(const char* file, const std::uint8_t (&cells)[65536]) {
  indexed_picture out(256, 256, 0, greys());
  out.paste(cells, 256, 256, 0, 0);
  return {file, std::move(out)};
}

}  // namespace

std::vector<figure> tunnel_figures() {
  MakeTunnelTables();
  std::vector<figure> out;
  out.push_back(table("radtab.png", RADTAB));
  out.push_back(table("angtab.png", ANGTAB));

  // The run's set-up: the panel into the screen buffer, the colour table.
  std::vector<std::uint8_t> screen(vga_bytes, 0);
  vga_reset();
  tscr = screen.data();
  drawside();
  set_tunnel_palette();
  const palette colours = shown_colours();

  indexed_picture texture(256, 256 + gap + strip_height, unset_entry, colours);
  texture.paste(TUNNLE + texture_texels_at, 256, 256, 0, 0);
  texture.strip(0, 255, 1, strip_height, 0, 256 + gap);
  out.push_back({"texture.png", std::move(texture)});

  // Frame credit_frame as the run draws it: the phase advanced once a
  // frame, the texture moving one way along the tunnel in the first half.
  float Ft = 0.0f;
  for (int fc = 0; fc <= credit_frame; ++fc) Ft = TunnelStep(Ft);
  const auto T = static_cast<std::uint8_t>(static_cast<std::int32_t>(Ft));
  DrawTunnel(-1 * T * 4, T);
  ts2tscr(tunnel_screen_x, tunnel_screen_y);
  AddPic(&CREDIT(TunnelCredit(credit_frame)), credit_x, credit_y);
  tscr = nullptr;
  indexed_picture frame(vga_width, vga_height, 0, colours);
  frame.paste(screen.data(), vga_width, vga_height, 0, 0);
  out.push_back({"tunnel_frame.png", std::move(frame)});
  return out;
}

}  // namespace effects
