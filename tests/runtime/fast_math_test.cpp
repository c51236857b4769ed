// This file is built with -Ofast, as a program of a user's might be: the rounding in
// runtime/checks.hpp must still be exact there (fast-math alone would fold the rounding
// away and let NaN pass the range test).
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "runtime/checks.hpp"

#ifndef __FAST_MATH__
#error "this test must be built with fast-math"
#endif

static_assert(rt::RoundHalfEven(2.5) == 2.0, "constant evaluation rounds exactly too");

namespace {

// Through a volatile, so that nothing is folded at compile time.
double Opaque(double x) {
  volatile double v = x;
  return v;
}

TEST(FastMathConsumer, RoundsHalvesToEven) {
  const struct {
    double x;
    std::int16_t rounded;
  } cases[] = {{0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {-0.5, 0}, {-2.5, -2}, {-3.5, -4},
               {2.4999999999999996, 2}, {32767.4, 32767}, {-32768.5, -32768}};
  for (const auto& c : cases) {
    EXPECT_EQ(rt::RoundHalfEven(Opaque(c.x)), static_cast<double>(c.rounded)) << c.x;
    EXPECT_EQ(rt::RoundTo<std::int16_t>(Opaque(c.x)), c.rounded) << c.x;
  }
}

TEST(FastMathConsumer, RangeTestStillRejectsNanAndOutOfRange) {
  std::int16_t out = 7;
  EXPECT_FALSE(rt::TryRoundTo(Opaque(std::numeric_limits<double>::quiet_NaN()), out));
  EXPECT_FALSE(rt::TryRoundTo(Opaque(32767.5), out));
  EXPECT_FALSE(rt::TryRoundTo(Opaque(-32769.0), out));
  EXPECT_EQ(out, 7);
}

}  // namespace
