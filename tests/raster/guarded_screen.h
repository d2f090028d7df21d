// An off-screen buffer for the fillers with guard bytes before and after
// it; tempscreen and graph are restored when the fixture goes away.
// LitScreen adds what the lit fills read: lights, and the band width.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine3d/palette_scale.h"
#include "engine3d/screen.h"
#include "raster/polygon.h"
#include "tests/support/scoped_global.h"

class GuardedScreen : public ::testing::Test {
 protected:
  static constexpr size_t guard_bytes = 4 * 320;
  static constexpr uint8_t guard_value = 0xA5;
  std::vector<uint8_t> memory =
      std::vector<uint8_t>(guard_bytes + 64000 + guard_bytes, guard_value);
  const scoped_global<uint8_t*> drawing_into{tempscreen, memory.data() + guard_bytes};
  const scoped_global<graphstruct> kept_window{graph};

  GuardedScreen() { clear(0); }

  void clear(uint8_t value) { std::memset(memory.data() + guard_bytes, value, 64000); }
  uint8_t pixel(int x, int y) const { return memory[guard_bytes + y * 320 + x]; }
  bool guards_intact() const {
    for (size_t i = 0; i < guard_bytes; ++i)
      if (memory[i] != guard_value || memory[guard_bytes + 64000 + i] != guard_value) return false;
    return true;
  }

  static void load(std::initializer_list<std::pair<int16_t, int16_t>> xy) {
    int i = 0;
    for (auto [x, y] : xy) {
      polygon.x[i] = x;
      polygon.y[i] = y;
      ++i;
    }
    polygon.vertices = static_cast<uint8_t>(i);
  }

  // Columns x0..x1 of a row as text, "." where the background shows.
  std::string row(int y, int x0, int x1, uint8_t background) const {
    std::string s;
    for (int x = x0; x <= x1; ++x) {
      if (!s.empty()) s += ' ';
      s += pixel(x, y) != background ? std::to_string(pixel(x, y)) : ".";
    }
    return s;
  }

  // [first, last] column of the row's non-zero run, or {-1, -1}.
  std::pair<int, int> run(int y) const {
    int first = -1, last = -1;
    for (int x = 0; x < 320; ++x)
      if (pixel(x, y)) {
        if (first < 0) first = x;
        last = x;
      }
    return {first, last};
  }

  size_t covered() const {
    size_t n = 0;
    for (size_t i = 0; i < 64000; ++i) n += memory[guard_bytes + i] != 0;
    return n;
  }
};

// palette_scale 63, so a lit pixel takes its face's band start plus up to
// 63, and the lights of the test's choosing.
class LitScreen : public GuardedScreen {
 protected:
  const scoped_global<int> band_width{palette_scale, 63};
  std::vector<light_type> light_list;

  lights_type lights() { return {light_list.data(), static_cast<uint8_t>(light_list.size())}; }
};
