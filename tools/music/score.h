#pragma once
// The tune's arrangement as one long grid of rows, cut into segments (bars,
// and one half-bar fill) that become the module's patterns.

#include <cstdint>
#include <vector>

#include "tools/music/xm_writer.h"

inline constexpr uint16_t score_channels = 12;

struct Segment {
  int start = 0;  // first row in the song
  int rows = 0;
};

struct Score {
  int rows = 0;
  std::vector<XmCell> cells;  // rows x score_channels, row by row
  std::vector<Segment> segments;
};

Score compose_score();
