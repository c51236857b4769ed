// The lane-wise step must give the very same bits as the plain loop, over a long
// run that includes the close encounter that flings body 1 out.
#include <cstring>

#include <gtest/gtest.h>

#include "tribody/step_lanes.hpp"
#include "tribody/simulation.hpp"

namespace {

constexpr int kSteps = 10'000'000;

using Bodies = rt::CheckedArray<tribody::Point, 1, tribody::N>;

Bodies RunWith(void (*advance)()) {
  tribody::Init();
  for (int i = 0; i < kSteps; ++i) advance();
  return tribody::P;
}

void ExpectSameBits(const Bodies& a, const Bodies& b) {
  EXPECT_EQ(std::memcmp(a.data(), b.data(), sizeof(tribody::Point) * tribody::N), 0);
  for (int j = 1; j <= tribody::N; ++j) EXPECT_EQ(a[j].S.X, b[j].S.X) << "body " << j;
}

TEST(TribodyLanes, MatchThePlainLoopBitForBit) {
  const Bodies plain = RunWith(tribody::AdvancePlain);
  ExpectSameBits(RunWith(tribody::AdvanceSse2), plain);
  if (tribody::CpuHasAvx()) ExpectSameBits(RunWith(tribody::AdvanceAvx), plain);
  // By then body 1 has been flung far out of the picture.
  EXPECT_GT(std::abs(plain[1].S.X) + std::abs(plain[1].S.Y), 32768.0);
}

}  // namespace
