// Our sine and cosine against glibc's, bit for bit. glibc's are not always
// correctly rounded (about one argument in a thousand comes out a unit in
// the last place off), so where the two differ ours must be the
// correctly rounded neighbour, and on the show's own arguments the
// difference must not reach anything the show keeps.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "maths/trig.h"
#include "tests/maths/bits.h"
#include "tests/maths/quad_reference.h"
#include "tests/maths/random_doubles.h"
#include "tests/maths/show_arguments.h"

// Names the range in the test's listing, in place of its bytes.
static void PrintTo(const sample_range& range, std::ostream* out) { *out << range.name; }

namespace {

#if !defined(__has_feature)
#define __has_feature(x) 0
#endif
#if defined(__SANITIZE_ADDRESS__) || __has_feature(address_sanitizer)
constexpr uint32_t sample_size = 500'000;
#else
constexpr uint32_t sample_size = 2'500'000;
#endif

struct function_pair {
  const char* name;
  double (*ours)(double);
  double (*libc)(double);
  double (*nearer)(double x, double a, double b);
};

const function_pair functions[] = {
    {"sin", trig_sin, [](double x) { return std::sin(x); }, nearer_sine},
    {"cos", trig_cos, [](double x) { return std::cos(x); }, nearer_cosine},
};

std::string hex(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%a", v);
  return text;
}

// What may differ from glibc's value, beyond ours being the nearer double.
enum class allowance {
  any,         // a sample, no show value
  same_float,  // the show keeps the result as a float
  none,        // the show computes with the double itself
};

// Compares every argument, failing the test for each difference that is
// not allowed, and returns how many differ.
uint32_t compare(const function_pair& f, const std::vector<double>& xs, allowance allowed,
                 const char* what) {
  uint32_t differ = 0;
  for (double x : xs) {
    const double ours = f.ours(x);
    const double libc = f.libc(x);
    if (bits(ours) == bits(libc)) continue;
    ++differ;
    const std::string where = std::string(f.name) + "(" + hex(x) + ") in " + what + ": ours " +
                              hex(ours) + ", glibc " + hex(libc);
    if (std::nextafter(libc, ours) != ours)
      ADD_FAILURE() << where << " are more than a unit in the last place apart";
    else if (f.nearer(x, ours, libc) != ours)
      ADD_FAILURE() << where << ": glibc's is the nearer";
    else if (allowed == allowance::none)
      ADD_FAILURE() << where << ": the show uses this double itself";
    else if (allowed == allowance::same_float &&
             static_cast<float>(ours) != static_cast<float>(libc))
      ADD_FAILURE() << where << ": the float the show keeps changes";
  }
  return differ;
}

#if defined(__GLIBC__)
constexpr bool on_glibc = true;
#else
constexpr bool on_glibc = false;
#endif

// The judge itself, on the three object angles where glibc's results are
// a unit off (the correctly rounded values worked out to 4000 bits): it
// must pick the right one against either neighbour, whichever way round it
// is asked.
TEST(TrigAgainstGlibc, TheJudgePicksTheCorrectlyRoundedNeighbour) {
  const struct {
    const function_pair& f;
    double x, correct;
  } cases[] = {
      {functions[1], 0x1.dabac3fap+4, -0x1.63a1c641f5503p-3},
      {functions[0], 0x1.3e591a02p+5, 0x1.bb67b3b176c49p-1},
      {functions[0], 0x1.59933f99cp+5, -0x1.6a09ee586d941p-1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(hex(c.x));
    for (double neighbour : {std::nextafter(c.correct, -1.0), std::nextafter(c.correct, 1.0)}) {
      EXPECT_EQ(c.f.nearer(c.x, neighbour, c.correct), c.correct);
      EXPECT_EQ(c.f.nearer(c.x, c.correct, neighbour), c.correct);
    }
  }
}

TEST(TrigAgainstGlibc,
     EveryShowArgumentGivesGlibcsValueOrTheCorrectlyRoundedOneTheShowCannotTellApart) {
  if (!on_glibc) GTEST_SKIP() << "compares with glibc's sin and cos";
  for (const argument_family& family : show_arguments()) {
    for (const function_pair& f : functions) {
      const allowance allowed = family.kept_as_float ? allowance::same_float : allowance::none;
      const uint32_t differ = compare(f, family.arguments, allowed, family.name);
      std::printf("%s, %s: %u of %zu differ from glibc's\n", family.name, f.name, differ,
                  family.arguments.size());
    }
  }
}

class TrigSample : public testing::TestWithParam<sample_range> {};

TEST_P(TrigSample, DiffersFromGlibcOnlyWhereGlibcRoundsWrongly) {
  if (!on_glibc) GTEST_SKIP() << "compares with glibc's sin and cos";
  const std::vector<double> xs = sample(GetParam(), sample_size, 0x5eed);
  for (const function_pair& f : functions) {
    const uint32_t differ = compare(f, xs, allowance::any, GetParam().name);
    std::printf("%s, %s: %u of %u differ from glibc's\n", GetParam().name, f.name, differ,
                sample_size);
  }
}

INSTANTIATE_TEST_SUITE_P(Ranges, TrigSample, testing::ValuesIn(sample_ranges()),
                         [](const testing::TestParamInfo<sample_range>& info) {
                           return std::string(info.param.id);
                         });

}  // namespace
