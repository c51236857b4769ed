// Run-time errors of surfaces and timing as death tests: message and exit code.
#include <gtest/gtest.h>

#include <limits>

#include "display/display.hpp"

namespace {

using namespace display;
using ::testing::ExitedWithCode;

TEST(DisplayDeathTest, SizeAboveTheSignedRangeIs201) {
  // 2147483648 is 2^31, one more than a signed 32-bit integer holds.
  EXPECT_EXIT(CreateBMP(2147483648u, 1, BLACK), ExitedWithCode(201), "Runtime error 201 at \\$");
}

TEST(DisplayDeathTest, OverflowingBarSumIs215) {
  // The surface itself is valid, so only the sum 2147483647 + 1 can raise the error.
  PBitmap b = CreateBMP(4, 4, BLACK);
  EXPECT_EXIT(Bar(b, 2147483647, 0, 1, 1, WHITE), ExitedWithCode(215), "Runtime error 215 at \\$");
}

TEST(DisplayDeathTest, AbsurdSizeEndsWithOutOfMemoryInsteadOfHanging) {
  // Each side fits the signed range; it is the product, 10^10 pixels, that is too large.
  EXPECT_EXIT(CreateBMP(100000, 100000, BLACK), ExitedWithCode(203), "Runtime error 203 at \\$");
}

TEST(DisplayDeathTest, NaNInRealMaxIsAnInvalidOperation) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EXIT(Max(nan, 1.0), ExitedWithCode(207), "Runtime error 207 at \\$");
}

}  // namespace
