#include "framework/demo.h"
#include "framework/keyboard.h"
#include "framework/vga.h"
#include "tunnel/tunnel.h"

namespace {

// The phase step, in double precision.
constexpr double phase_step = 1.9;

void set_tunnel_palette() {
  for (int c = 0; c <= 106; ++c) {
    const uint8_t color = static_cast<uint8_t>(c);
    setcolor(color, PALETTE[color].r / 6, PALETTE[color].g / 6, PALETTE[color].b / 5);
  }
  for (int c = 108; c <= 126; ++c) {
    const uint8_t color = static_cast<uint8_t>(c);
    setcolor(color, PALETTE[color].r, PALETTE[color].g, PALETTE[color].b);
  }
  for (int c = 128; c <= 254; ++c) {
    const uint8_t color = static_cast<uint8_t>(c);
    setcolor(color, PALETTE[color].r / 5, PALETTE[color].g / 5, PALETTE[color].b / 6);
  }
}

}  // namespace

float TunnelStep(float Ft) {
  // A float and a double add up exactly in the x87 extended format (at
  // most 64 significant bits here), so the sum is rounded to float once.
  return static_cast<float>(static_cast<long double>(Ft) + static_cast<long double>(phase_step));
}

int TunnelCredit(int fc) {
  // Each credit is stamped in frames 50n + 1 to 50n + 4, n = 1 to 10.
  const int n = fc / 50;
  const int k = fc % 50;
  return n >= 1 && n <= 10 && k >= 1 && k <= 4 ? n : 0;
}

void RunTunnel(float& Ft) {
  drawside();
  set_tunnel_palette();

  int8_t add = -1;
  int fc = 0;
  while (fc < 600) {
    if (fc == 300) add = 1;
    Ft = TunnelStep(Ft);
    const uint8_t T = static_cast<uint8_t>(static_cast<int32_t>(Ft));
    vga_label("tunnel", static_cast<uint32_t>(fc));
    if (kbhit()) break;
    DrawTunnel(add * T * 4, T);
    ts2tscr(0, -25);
    if (const int credit = TunnelCredit(fc)) AddPic(&CREDIT(credit), 28, 65);
    UpdateScreen();
    ++fc;
  }
}
