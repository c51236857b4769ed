// Timing with the counter replaced: the counter reads `now`, 1000 counts per second.
#include <gtest/gtest.h>

#include <cmath>

#include "display/display.hpp"
#include "platform/win32/user/system.hpp"

namespace {

using namespace display;

std::int64_t now = 0;
std::int64_t Now() { return now; }

class Timing : public ::testing::Test {
 protected:
  void SetUp() override {
    win32::SetPerformanceCounterForTesting(Now, 1000);
    now = 0;
    _TBEGIN = 0;
    _MSCNTI = 0;
    _MSCNTJ = 0;
    for (s32 i = 0; i < 65536; ++i) _MSCNT[i] = 0;
  }
  void TearDown() override { win32::SetPerformanceCounterForTesting(nullptr, 0); }
};

TEST_F(Timing, TimerIsCountOverFrequencyFromTheOrigin) {
  now = 5000;
  EXPECT_EQ(GetTimer(), 5.0);
  _TBEGIN = GetTimer();
  now = 5250;
  EXPECT_EQ(GetTimer(), 0.25);
}

TEST_F(Timing, BeforeAnyFrameTheRateIsZero) { EXPECT_EQ(GetFPS(), 0u); }

// One GetFPS per frame, as the programs do; the counter runs at 1 GHz like the real one.
TEST_F(Timing, FramesTwentyMillisecondsApartGiveFifty) {
  win32::SetPerformanceCounterForTesting(Now, 1000000000);
  _TBEGIN = GetTimer();  // creation at counter 0
  for (int frame = 1; frame <= 50; ++frame) {
    now = frame * 20000000LL;
    (void)GetFPS();
    AddFPS();
  }
  now = 51 * 20000000LL;
  const u32 fps = GetFPS();  // stamps 0.04 .. 1.02: the one at 0.02 is exactly 1.0 s old
  EXPECT_EQ(GetFPSL(), 49u);
  EXPECT_EQ(fps, 50u);
}

TEST_F(Timing, AStampExactlyOneSecondOldIsDropped) {
  now = 2000;
  FreshFPS();  // slot 0 at 2.0
  now = 2500;
  AddFPS();  // slot 1 at 2.5
  now = 3000;
  AddFPS();  // slot 2 at 3.0: slot 0 is exactly 1.0 s older
  EXPECT_EQ(_MSCNTJ, 1u);
  EXPECT_EQ(GetFPSL(), 1u);
}

TEST_F(Timing, CountWrapsAroundTheRing) {
  _MSCNTI = 5;
  _MSCNTJ = 65530;
  EXPECT_EQ(GetFPSL(), 11u);
}

TEST_F(Timing, AfterAPauseOfASecondTheRateIsZero) {
  for (int frame = 0; frame < 30; ++frame) {
    now += 10;
    AddFPS();
  }
  EXPECT_GT(GetFPS(), 0u);
  now += 1000;
  EXPECT_EQ(GetFPS(), 0u);
}

TEST(Max, EqualArgumentsGiveTheSecond) {
  EXPECT_EQ(Max(3, 3), 3);
  EXPECT_EQ(Max(-1, 0), 0);
  EXPECT_EQ(Max(2.0, 1.5), 2.0);
  EXPECT_TRUE(std::signbit(Max(0.0, -0.0)));   // equal: the second argument
  EXPECT_FALSE(std::signbit(Max(-0.0, 0.0)));
}

}  // namespace
