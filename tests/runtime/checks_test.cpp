#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "runtime/checked_array.hpp"
#include "runtime/checks.hpp"
#include "runtime/fp_traps.hpp"
#include "runtime/quote.hpp"

namespace {

struct RoundCase {
  double value;
  std::int16_t expected;
};

// 0.49999999999999994 is the largest double below one half: adding 0.5 and taking the floor would
// give 1, as the sum itself rounds up to 1.0. -32768.5 is a tie whose even neighbour, -32768,
// still fits.
TEST(RoundTo, RoundsHalfToEvenWithinSixteenBits) {
  const RoundCase cases[] = {
      {2.5, 2},       {3.5, 4},       {-2.5, -2},     {-3.5, -4},           {0.5, 0},
      {1.5, 2},       {-0.5, 0},      {2.4999999, 2}, {2.5000001, 3},       {32767.4, 32767},
      {-32768.4, -32768}, {-32768.5, -32768}, {482.36363636, 482}, {0.49999999999999994, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::RoundTo<std::int16_t>(c.value), c.expected) << "value " << c.value;
  }
}

TEST(RoundTo, LargeValuesAreAlreadyIntegral) {
  // 4503599627370497 is 2^52 + 1, where doubles are a whole 1 apart. Adding 0.5 here would land on
  // a tie and move the value to the next even number.
  EXPECT_EQ(rt::RoundHalfEven(4503599627370497.0), 4503599627370497.0);
  EXPECT_EQ(rt::RoundHalfEven(-1e300), -1e300);
  EXPECT_EQ(rt::RoundTo<std::int32_t>(2147483647.4), 2147483647);
}

TEST(TryRoundTo, ReportsValuesThatDoNotFit) {
  std::int16_t out = 7;
  // The tie 32767.5 goes to the even 32768, one too many for 16 bits, while -32768.5 below goes to
  // -32768 and fits. A failed call leaves out at 7.
  EXPECT_FALSE(rt::TryRoundTo(32767.5, out));
  EXPECT_FALSE(rt::TryRoundTo(-32769.0, out));
  EXPECT_FALSE(rt::TryRoundTo(std::numeric_limits<double>::quiet_NaN(), out));
  EXPECT_FALSE(rt::TryRoundTo(std::numeric_limits<double>::infinity(), out));
  EXPECT_EQ(out, 7);
  EXPECT_TRUE(rt::TryRoundTo(-32768.5, out));
  EXPECT_EQ(out, -32768);
}

TEST(RoundClamped, HoldsFarPointsOnTheEdge) {
  EXPECT_EQ(rt::RoundClamped<std::int32_t>(-1e300, 0, 800), 0);
  // 3e9 does not fit the 32-bit result type, yet it gives the edge 800 and no range error.
  EXPECT_EQ(rt::RoundClamped<std::int32_t>(3e9, 0, 800), 800);
  EXPECT_EQ(rt::RoundClamped<std::int32_t>(402.5, 0, 800), 402);
  EXPECT_EQ(rt::RoundClamped<std::int32_t>(-0.4, 0, 800), 0);
}

// A value with no integer to round to is an invalid operation (207) wherever it is converted,
// clamped or not; a finite one out of range is a range error (201).
TEST(RoundingDeathTest, NonFiniteIsInvalidAndOutOfRangeIsARangeError) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInfinity = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    bool clamped;
    int code;
  } cases[] = {{kNaN, false, 207}, {kInfinity, false, 207}, {-kInfinity, false, 207},
               {40000.0, false, 201}, {kNaN, true, 207},    {kInfinity, true, 207},
               {-kInfinity, true, 207}};
  for (const auto& c : cases) {
    // Each case ends a child process of its own, so the loop goes on to the next one.
    EXPECT_EXIT(
        {
          if (c.clamped) {
            rt::RoundClamped<std::int16_t>(c.value, 0, 800);
          } else {
            rt::RoundTo<std::int16_t>(c.value);
          }
        },
        testing::ExitedWithCode(c.code), "^Runtime error " + std::to_string(c.code) + " at")
        << c.value << (c.clamped ? " clamped" : "");
  }
}

// As on a CPU without floating-point traps (most AArch64 cores): the flags are raised and
// found by the check, which reports the first of 200, 205, 207; a NaN found where a value is
// rounded reports the flag that made it.
TEST(RaisedFlagsDeathTest, TheCheckReportsTheFirstOfDivisionOverflowInvalid) {
  const struct {
    int flags;
    bool round_nan;  // the check a NaN meets when it is drawn, instead of CheckFpFlags
    int code;
  } cases[] = {{0, false, 0},
               {FE_INVALID, false, 207},
               {FE_OVERFLOW | FE_INVALID, false, 205},
               {FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID, false, 200},
               {FE_INEXACT | FE_UNDERFLOW, false, 0},
               {0, true, 207},
               {FE_DIVBYZERO | FE_INVALID, true, 200}};
  for (const auto& c : cases) {
    const std::string report =
        c.code == 0 ? std::string() : "^Runtime error " + std::to_string(c.code) + " at";
    EXPECT_EXIT(
        {
          rt::MaskFpTrapsForThisThread();
          rt::fp_flags_checked = true;
          std::feraiseexcept(c.flags);
          if (c.round_nan) rt::RoundTo<std::int16_t>(std::numeric_limits<double>::quiet_NaN());
          rt::CheckFpFlags();
          std::exit(0);
        },
        testing::ExitedWithCode(c.code), report)
        << c.flags << (c.round_nan ? " NaN" : "");
  }
}

TEST(CheckedArithmetic, PassesValuesInRange) {
  EXPECT_EQ(rt::Narrow<std::uint16_t>(65535), 65535);
  EXPECT_EQ(rt::Narrow<std::int16_t>(-32768L), -32768);
  EXPECT_EQ(rt::Add<std::int32_t>(2147483646, 1), 2147483647);
  EXPECT_EQ(rt::Sub<std::int32_t>(-2147483647, 1), -2147483647 - 1);
  // 46340 is the largest int whose square fits: 46341 squared is 2147488281, above 2147483647.
  EXPECT_EQ(rt::Mul<std::int32_t>(46340, 46340), 2147395600);
}

TEST(CheckedArray, IndexesFromItsOwnLowerBound) {
  rt::CheckedArray<int, -10, 10> a;
  a[-10] = 1;
  a[10] = 2;
  EXPECT_EQ(a.data()[0], 1);
  // Both bounds are valid indexes: 10 - (-10) = 20 is the last offset, which makes 21 elements.
  EXPECT_EQ(a.data()[20], 2);
  EXPECT_EQ(a.kSize, 21u);
}

// How a message quotes a setting or an argument: short, printable, and every byte of the
// value shown accounted for.
TEST(Quote, IsShortPrintableAndAccountsForEveryByteShown) {
  const std::string long_value(100000, '7');
  const struct {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"12abc", "\"12abc\""},
      {"", "\"\""},
      {"a\"b\\c", "\"a\\\"b\\\\c\""},
      {"1\n\x1b[2J\x7f\xc3\xa9", "\"1\\x0a\\x1b[2J\\x7f\\xc3\\xa9\""},
      {std::string(40, '9'), "\"" + std::string(40, '9') + "\""},
      {long_value, "\"" + std::string(40, '7') + "\"... (100000 bytes)"},
  };
  for (const auto& c : cases) EXPECT_EQ(rt::Quote(c.text), c.quoted);
}

}  // namespace
