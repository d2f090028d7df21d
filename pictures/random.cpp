#include "pictures/random.h"

namespace {

constexpr uint32_t multiplier = 1103515245u;
constexpr uint32_t increment = 12345u;

// Unseeded, the generator starts as if seeded with 1.
uint32_t state = 1;

uint32_t step(uint32_t s) { return s * multiplier + increment; }
uint16_t value_of(uint32_t s) { return static_cast<uint16_t>((s >> 16) & 0x7FFF); }

// Steps as one: s -> s x mul + add (mod 2^32).
struct leap {
  uint32_t mul, add;
};
constexpr leap leap_of(int steps) {
  leap l{1, 0};
  for (int i = 0; i < steps; ++i) l = {l.mul * multiplier, l.add * multiplier + increment};
  return l;
}

constexpr int streams = 32;
constexpr leap stream_step = leap_of(streams);

}  // namespace

void seed_random(uint32_t seed) { state = seed; }

uint16_t next_random() {
  state = step(state);
  return value_of(state);
}

void next_randoms(uint16_t* out, int n) {
  // Value k + j comes from stream j, which leaps 32 states at a time: the
  // streams do not wait on one another, so the compiler steps eight of them
  // per vector instruction. Those instructions multiply 16 bits by 16, so
  // each state is kept as its high and low halves h and l. With the leap's
  // multiplier mh x 2^16 + ml and increment ch x 2^16 + cl:
  //   l' = (l x ml + cl) mod 2^16
  //   h' = (h x ml + l x mh + ch + the high half of l x ml + the carry out
  //        of l') mod 2^16
  constexpr uint16_t ml = stream_step.mul & 0xFFFF, mh = stream_step.mul >> 16;
  constexpr uint16_t cl = stream_step.add & 0xFFFF, ch = stream_step.add >> 16;
  uint16_t high[streams], low[streams];
  uint32_t s = state;
  for (int j = 0; j < streams; ++j) {
    s = step(s);
    high[j] = static_cast<uint16_t>(s >> 16);
    low[j] = static_cast<uint16_t>(s);
  }
  int k = 0;
  for (; k + streams <= n; k += streams) {
    for (int j = 0; j < streams; ++j) out[k + j] = high[j] & 0x7FFF;
    state = static_cast<uint32_t>(high[streams - 1]) << 16 | low[streams - 1];
    for (int j = 0; j < streams; ++j) {
      const uint32_t product = static_cast<uint32_t>(low[j]) * ml;
      const uint16_t l = static_cast<uint16_t>(product + cl);
      const uint16_t carry = l < cl;
      high[j] = static_cast<uint16_t>((product >> 16) + static_cast<uint32_t>(high[j]) * ml +
                                      static_cast<uint32_t>(low[j]) * mh + ch + carry);
      low[j] = l;
    }
  }
  // The last few, from the state behind the last value given out.
  for (; k < n; ++k) out[k] = next_random();
}
