#include "framework/demo.h"
#include "framework/keyboard.h"
#include "framework/pcclock.h"
#include "framework/study.h"
#include "framework/vga.h"
#include "tunnel/colours.h"
#include "tunnel/tunnel.h"

namespace {

// The phase step, in double precision.
constexpr double phase_step = 1.9;

void set_entry(int c, color shown) { setcolor(static_cast<uint8_t>(c), shown.r, shown.g, shown.b); }

}  // namespace

void set_tunnel_palette() {
  for (int c = 0; c <= texture_last; ++c) set_entry(c, dimmed(PALETTE[c]));
  for (int c = panel_first; c <= panel_last; ++c) set_entry(c, PALETTE[c]);
  for (int c = credit_offset; c <= credit_last; ++c) set_entry(c, credit_dimmed(PALETTE[c]));
}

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
    // A frame is drawn whole from the phase, shown after the refresh it
    // waits for: a replay for a seek leaves undrawn the frames it does not
    // show.
    if (!study_skips_frame(pc_tick_index() + 2)) {
      draw_tunnel_on_screen(add * T * 4, T);
      if (const int credit = TunnelCredit(fc)) AddPic(&CREDIT(credit), credit_x, credit_y);
    }
    UpdateScreen();
    ++fc;
  }
}
