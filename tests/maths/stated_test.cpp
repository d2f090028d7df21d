// Values every platform must compute, whatever its C library: stated
// results worked out to 4000 bits, and a digest of the results on the
// show's arguments and a sample, from an earlier run.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "maths/trig.h"
#include "tests/maths/bits.h"
#include "tests/maths/random_doubles.h"
#include "tests/maths/show_arguments.h"

namespace {

struct stated {
  double x, sin, cos;
};

const stated values[] = {
    // Around the smallest arguments that go through the series: below
    // 2^-26 the sine is its argument, below 2^-27 the cosine is 1.
    {0x1p-1074, 0x1p-1074, 1.0},
    {0x1.fffffffffffffp-27, 0x1.fffffffffffffp-27, 0x1.fffffffffffffp-1},
    {0x1p-26, 0x1p-26, 0x1.fffffffffffffp-1},
    {0x1.fffffffffffffp-28, 0x1.fffffffffffffp-28, 1.0},
    {0x1p-27, 0x1p-27, 1.0},
    // x^2/2 either side of 2^-54, half the gap below 1.
    {0x1.6a09e667f3bccp-27, 0x1.6a09e667f3bccp-27, 1.0},
    {0x1.6a09e667f3bcdp-27, 0x1.6a09e667f3bcdp-27, 0x1.fffffffffffffp-1},
    // Either side of pi/4, where the reduction starts.
    {0x1.921fb54442d18p-1, 0x1.6a09e667f3bccp-1, 0x1.6a09e667f3bcdp-1},
    {0x1.921fb54442d19p-1, 0x1.6a09e667f3bcdp-1, 0x1.6a09e667f3bccp-1},
    // pi/2 and pi rounded: what is left is pi's rounding error.
    {0x1.921fb54442d18p+0, 1.0, 0x1.1a62633145c07p-54},
    {0x1.921fb54442d18p+1, 0x1.1a62633145c07p-53, -1.0},
    {1e22, -0x1.b453ab76bf397p-1, 0x1.0be2cef01c8f4p-1},
    // The double nearest a multiple of pi/2, about 2^-61 from it.
    {0x1.6ac5b262ca1ffp+849, 1.0, -0x1.14ae72e6ba22fp-61},
    {0x1.fffffffffffffp+1023, 0x1.452fc98b34e97p-8, -0x1.fffe62ecfab75p-1},
    // Show arguments: the breathing's fixed sin(75), its last frame, and
    // the object angles 1700, 2280 and 2475 degrees, where glibc rounds
    // wrongly.
    {75.0, -0x1.8d16a1084aa62p-2, 0x1.d7efc84d074edp-1},
    {124.75, -0x1.95634359a6a9fp-1, 0x1.38bcd00ff839cp-1},
    {0x1.dabac3fap+4, -0x1.f838b7713c159p-1, -0x1.63a1c641f5503p-3},
    {0x1.3e591a02p+5, 0x1.bb67b3b176c49p-1, -0x1.ffffee15b7b42p-2},
    {0x1.59933f99cp+5, -0x1.6a09ee586d941p-1, 0x1.6a09de7779b8fp-1},
};

TEST(TrigStatedValues, GiveTheCorrectlyRoundedResultBothSignsAndEveryPath) {
  for (const stated& v : values) {
    SCOPED_TRACE(testing::Message() << std::hexfloat << "x = " << v.x);
    EXPECT_EQ(bits(trig_sin(v.x)), bits(v.sin));
    EXPECT_EQ(bits(trig_cos(v.x)), bits(v.cos));
    EXPECT_EQ(bits(trig_sin(-v.x)), bits(-v.sin));
    EXPECT_EQ(bits(trig_cos(-v.x)), bits(v.cos));
  }
}

TEST(TrigStatedValues, InfinityAndNanGiveNanAndTheSineKeepsTheSignOfZero) {
  const double infinity = std::numeric_limits<double>::infinity();
  for (double x : {infinity, -infinity, std::numeric_limits<double>::quiet_NaN()}) {
    EXPECT_TRUE(std::isnan(trig_sin(x))) << x;
    EXPECT_TRUE(std::isnan(trig_cos(x))) << x;
  }
  EXPECT_EQ(bits(trig_sin(0.0)), bits(0.0));
  EXPECT_EQ(bits(trig_sin(-0.0)), bits(-0.0));
  EXPECT_EQ(trig_cos(0.0), 1.0);
  EXPECT_EQ(trig_cos(-0.0), 1.0);
}

// FNV-1a over the results' bytes, lowest first.
struct digest {
  uint64_t value = 0xcbf29ce484222325u;
  void add(double v) {
    const uint64_t b = bits(v);
    for (int k = 0; k < 8; ++k) value = (value ^ ((b >> (8 * k)) & 0xff)) * 0x100000001b3u;
  }
};

// The same bits on every platform: the digest a native run gave, where the
// comparisons with glibc hold. Correctly rounded results have only one
// value, so no faithful change to the code can move it.
TEST(TrigDigest, TheShowsArgumentsAndASampleGiveTheBitsOfAnEarlierRun) {
  digest d;
  for (const argument_family& family : show_arguments())
    for (double x : family.arguments) {
      d.add(trig_sin(x));
      d.add(trig_cos(x));
    }
  for (const sample_range& range : sample_ranges())
    for (double x : sample(range, 20'000, 0x5eed)) {
      d.add(trig_sin(x));
      d.add(trig_cos(x));
    }
  EXPECT_EQ(d.value, 0xcbfa469c3973d3deu);
}

}  // namespace
