// The planner's rules: what it keeps from given timings, and how it takes turns.
#include <cstddef>
#include <algorithm>
#include <functional>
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

// Runs `turns` turns of `review`, turn t of candidate k taking seconds(k, t) (handed to the
// review when it times the turn); the candidate chosen after each turn, in order.
using FakeTime = std::function<double(std::size_t candidate, int turn)>;
struct Run {
  std::vector<std::size_t> chosen;
  int timed = 0;
};
Run Turns(simd::Review& review, int turns, const FakeTime& seconds) {
  Run run;
  for (int turn = 0; turn < turns; ++turn) {
    const std::size_t k = review.Next();
    const double s = seconds(k, turn);
    if (review.Timing()) {
      review.Record(s);
      ++run.timed;
    }
    run.chosen.push_back(review.Chosen());
  }
  return run;
}

// The host is busy for the first `busy` turns: everything but candidate `spared` takes
// `slowdown` times its time then.
FakeTime BusyAtFirst(std::vector<double> times, int busy, std::size_t spared, double slowdown) {
  return [=](std::size_t k, int turn) {
    return turn < busy && k != spared ? times[k] * slowdown : times[k];
  };
}

TEST(PlannerReview, ABusyRoundNeitherKeepsNorMakesTheWrongChoice) {
  struct Case {
    const char* what;
    std::vector<double> times;  // each candidate's time on a quiet host
    std::size_t chosen_at_start;
    int busy_turns;  // turns at the start on a busy host (the first rounds: turns 8 and 24)
    std::size_t spared;  // the one candidate the busy host leaves alone
    std::size_t kept;
  };
  const Case cases[] = {
      {"start-up chose one thread, the first rounds slow two", {1.0, 0.6}, 0, 30, 0, 1},
      {"start-up chose right, a round slows the chosen", {0.6, 1.0}, 0, 12, 1, 0},
      {"the widest of three chosen, a busy round makes the plain one look best",
       {0.5, 0.8, 2.0}, 0, 12, 2, 0},
      {"a narrower form chosen, the widest is 30% faster", {0.7, 1.0, 3.0}, 1, 30, 1, 0},
  };
  for (const Case& c : cases) {
    simd::Review review(c.times.size(), c.chosen_at_start);
    const auto run = Turns(review, 4000, BusyAtFirst(c.times, c.busy_turns, c.spared, 4.0));
    EXPECT_EQ(run.chosen.back(), c.kept) << c.what;
    EXPECT_LE(review.Switches(), 1) << c.what;
  }
}

// Two candidates 2% apart, timed with up to 2% of noise either way: at most one change, to
// the faster, and never back.
TEST(PlannerReview, CandidatesWithinTheMarginDoNotTakeTurnsAtBeingChosen) {
  for (std::size_t start : {0u, 1u}) {
    simd::Review review(2, start);
    unsigned noise = 12345;
    const auto run = Turns(review, 40000, [&](std::size_t k, int) {
      noise = noise * 1103515245u + 12345u;
      const double jitter = 0.98 + 0.04 * static_cast<double>((noise >> 16) % 1000) / 1000;
      return (k == 0 ? 1.0 : 0.98) * jitter;
    });
    EXPECT_LE(review.Switches(), 1);
    if (review.Switches() == 1) {
      EXPECT_EQ(run.chosen.back(), 1u);
    }
  }
}

// Rounds get rarer while the choice holds, yet go on: a host that slows the chosen one for
// good half-way through the run is noticed within a few of the longest gaps.
TEST(PlannerReview, ALaterChangeInLoadIsNoticedAndReviewsStayRare) {
  simd::Review review(2, 0);
  constexpr int kTurns = 40000;
  const auto run = Turns(review, kTurns, [&](std::size_t k, int turn) {
    return k == 0 ? (turn < kTurns / 2 ? 0.5 : 2.0) : 1.0;
  });
  const auto& chosen = run.chosen;
  EXPECT_EQ(chosen[kTurns / 2 - 1], 0u);
  EXPECT_EQ(chosen.back(), 1u);
  const int switched_at = static_cast<int>(
      std::find(chosen.begin() + kTurns / 2, chosen.end(), 1u) - chosen.begin());
  EXPECT_LE(switched_at - kTurns / 2, (simd::Review::kReviewWindow + 1) *
                                          simd::Review::kLongestReviewGap);
  EXPECT_LT(run.timed, kTurns / 100);  // under 1% of the turns are timed
}

// Two threads that win only once the helper is awake: the first turn after one thread's pays
// for the wake. Timed cold, they never look faster; after a warm turn, they do.
TEST(PlannerReview, ACandidateThatPaysForTheChangeIsTimedAfterAWarmTurn) {
  for (int warm_turns : {0, 1}) {
    simd::Review review(2, 0, warm_turns);
    std::size_t last = 0;
    Turns(review, 4000, [&](std::size_t k, int) {
      const bool cold = k != last;
      last = k;
      return k == 0 ? 1.0 : cold ? 2.0 : 0.6;
    });
    EXPECT_EQ(review.Chosen(), warm_turns == 0 ? 0u : 1u) << warm_turns << " warm turn(s)";
  }
}

TEST(PlannerReview, OneCandidateIsNeverTimed) {
  simd::Review review(1, 0);
  const auto run = Turns(review, 100, [](std::size_t, int) { return 1.0; });
  EXPECT_EQ(run.timed, 0);
  EXPECT_EQ(run.chosen.back(), 0u);
}

}  // namespace
