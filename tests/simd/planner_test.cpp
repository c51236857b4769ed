// The planner's rules: what it keeps from given timings, and how it takes turns.
#include <cstddef>
#include <vector>

#include <gtest/gtest.h>

#include "platform/simd/planner.hpp"

namespace {

simd::Timings Best(std::vector<double> seconds) {
  simd::Timings t;
  for (double s : seconds) t.best[t.count++] = s;
  return t;
}

TEST(PlannerPick, ThePreferredStaysUnlessAnotherIsMoreThanThreePercentFaster) {
  struct Case {
    std::vector<double> best;
    std::size_t preferred, picked;
  };
  const Case cases[] = {
      {{1.00, 0.98, 1.5}, 0, 0},   // 2% faster: not enough
      {{1.00, 0.975, 1.5}, 0, 0},  // 2.6% faster: still not enough
      {{1.00, 0.96, 1.5}, 0, 1},   // 4%
      {{1.00, 0.96, 0.90}, 0, 2},  // the fastest of those that win
      {{1.00, 2.00, 0.50}, 0, 2},  // the plain twin (last) may win too
      {{1.00, 1.00}, 1, 1},        // another preferred (the one-thread case)
      {{0.90, 1.00}, 1, 0},
      {{1.00}, 0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(simd::Pick(Best(c.best), c.preferred), c.picked);
}

// With no budget left after the first round, there are still two rounds (the first pays for
// cold caches), each one starting one candidate further along.
TEST(PlannerTurns, EveryCandidateRunsInEveryRoundAndTheRoundsRotate) {
  std::vector<std::size_t> order;
  auto run = [&](std::size_t k) { order.push_back(k); };
  const simd::Timings t = simd::TimeInTurns(3, run, std::chrono::nanoseconds(0));
  EXPECT_EQ(t.rounds, 2);
  EXPECT_EQ(t.count, 3u);
  EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 1, 2, 0}));
}

TEST(PlannerTurns, RoundsGoOnWhileTheBudgetLastsAndNoFurther) {
  int runs = 0;
  auto run = [&](std::size_t) { ++runs; };
  const simd::Timings t = simd::TimeInTurns(2, run, std::chrono::hours(1));
  EXPECT_EQ(runs, 2 * t.rounds);
  EXPECT_EQ(t.rounds, 64);  // cheap runs: up to the cap on rounds
}

}  // namespace
