#pragma once
// The tune's instruments, each a single synthesised sample with its envelope.

#include <vector>

#include "tools/music/xm_writer.h"

// Instrument numbers as the patterns name them (1-based, in file order).
enum Instrument : uint8_t {
  kick = 1,
  snare,
  closed_hat,
  open_hat,
  crash,
  tom,
  riser,
  bass,
  arp,
  pad,
  lead,
};

std::vector<XmInstrument> tune_instruments();
