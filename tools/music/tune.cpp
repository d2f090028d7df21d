#include "tools/music/tune.h"

#include <algorithm>

#include "tools/music/instruments.h"
#include "tools/music/score.h"

namespace {

bool same_cells(const XmCell& a, const XmCell& b) {
  return a.note == b.note && a.instrument == b.instrument && a.volume == b.volume &&
         a.effect == b.effect && a.param == b.param;
}

bool same_pattern(const XmPattern& a, const XmPattern& b) {
  return a.rows == b.rows &&
         std::equal(a.cells.begin(), a.cells.end(), b.cells.begin(), same_cells);
}

}  // namespace

XmModule sceesik_module() {
  const Score score = compose_score();
  XmModule m;
  m.name = "Sceesik";
  m.channels = score_channels;
  m.speed = 6;
  m.bpm = 125;
  m.restart = 0;
  // Each segment becomes a pattern; repeated segments share one.
  for (const Segment& seg : score.segments) {
    XmPattern p;
    p.rows = static_cast<uint16_t>(seg.rows);
    const auto first =
        score.cells.begin() + static_cast<std::ptrdiff_t>(seg.start) * score_channels;
    p.cells.assign(first, first + static_cast<std::ptrdiff_t>(seg.rows) * score_channels);
    auto found = std::find_if(m.patterns.begin(), m.patterns.end(),
                              [&](const XmPattern& q) { return same_pattern(p, q); });
    if (found == m.patterns.end()) {
      m.patterns.push_back(std::move(p));
      found = m.patterns.end() - 1;
    }
    m.order.push_back(static_cast<uint8_t>(found - m.patterns.begin()));
  }
  m.instruments = tune_instruments();
  return m;
}
