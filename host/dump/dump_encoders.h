#pragma once
// The frame dump's encoder threads: each frame handed over is made into a
// PNG and written under its temporary name on one of them, and handed back
// in the order given, so the dump can rename it and list it in order. A
// few frames are in flight at a time, so memory stays small.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/vga.h"

// A PNG made once and written for every frame of a run of unchanged frames.
struct dump_png {
  std::vector<uint8_t> bytes;
  std::string error;  // why it could not be made; "" when it was
  bool ready = false;
};

struct dump_frame {
  uint64_t tick = 0;
  const char* part = "";
  uint32_t step = 0;
  std::string name;  // NNNNN.png, or wider
  std::string temp;  // the path the encoder writes
  uint8_t pixels[vga_bytes];
  uint8_t palette[768];
  std::shared_ptr<dump_png> png;
  // False when png is an earlier frame's, the same picture: then only its
  // bytes are written again.
  bool encode = true;
  // Once handed back: why temp could not be written whole (it is gone
  // then); "" when it is.
  std::string error;
};

// Starts up to threads encoder threads; with none (none could be started)
// the frames are encoded as they are handed over.
void dump_encoders_start(int threads);
// A frame to fill and hand over, or nullptr while all are in flight.
dump_frame* dump_encoders_claim();
void dump_encoders_submit(dump_frame* f);
// The oldest frame in flight once its file is written (waiting for that
// when wait), or nullptr. It stays in flight until dump_encoders_release.
dump_frame* dump_encoders_oldest(bool wait);
void dump_encoders_release();
// After the last frame is handed back: the threads end (and the encoders
// may be started again).
void dump_encoders_stop();
