#include <gtest/gtest.h>

#include <vector>

#include "pictures/random.h"

namespace {

TEST(Random, FirstValuesFromSeed20) {
  // state 1 = 20 x 1103515245 + 12345 mod 2^32 = 595480765 = 0x237E50BD,
  // value = 0x237E & 0x7FFF = 9086; and so on.
  seed_random(20);
  for (uint16_t want : {9086, 2192, 12502, 28391, 30276, 20309, 24279, 2675})
    EXPECT_EQ(next_random(), want);
}

TEST(Random, ValuesInBulkAreTheValuesOneByOne) {
  // Around the bulk generator's 32 streams: none, fewer, exactly, a block
  // and a few, and as many as a glow frame of the show takes.
  for (int n : {0, 1, 31, 32, 33, 64, 100, 19985}) {
    seed_random(20);
    std::vector<uint16_t> want(static_cast<size_t>(n));
    for (uint16_t& v : want) v = next_random();
    const uint16_t after = next_random();

    seed_random(20);
    std::vector<uint16_t> got(static_cast<size_t>(n));
    next_randoms(got.data(), n);
    EXPECT_EQ(got, want) << n;
    EXPECT_EQ(next_random(), after) << "state after " << n;
  }
}

}  // namespace
