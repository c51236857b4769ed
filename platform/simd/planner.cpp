/*
 * Times candidate runs in rotating rounds and decides which one to keep. TimeInTurns fills a
 * Timings with the lowest time seen per candidate, and Pick compares those figures afterwards, so
 * preferred must be below count. The count must not exceed kMaxCandidates, the size of the array
 * both functions index.
 */
#include "platform/simd/planner.hpp"

namespace simd {
namespace {

constexpr int kMinRounds = 2;
constexpr int kMaxRounds = 64;
constexpr double kMargin = 1.03;

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

Timings TimeInTurns(std::size_t count, CandidateRun run, std::chrono::nanoseconds budget) {
  Timings timings{.count = count};
  const double budget_seconds = std::chrono::duration<double>(budget).count();
  const auto planning_start = std::chrono::steady_clock::now();
  double longest_round = 0;
  while (timings.rounds < kMaxRounds &&
         (timings.rounds < kMinRounds ||
          SecondsSince(planning_start) + longest_round <= budget_seconds)) {
    const auto round_start = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < count; ++i) {
      // A round cut short (the host slowed down) still leaves every candidate timed twice.
      if (timings.rounds >= kMinRounds && SecondsSince(planning_start) > budget_seconds) break;
      // With three candidates, round 0 runs 0, 1, 2 and round 1 runs 1, 2, 0.
      const std::size_t k = (i + static_cast<std::size_t>(timings.rounds)) % count;
      const auto start = std::chrono::steady_clock::now();
      run(k);
      const double seconds = SecondsSince(start);
      // Round 0 must store without comparing, because best starts at zero and no time would beat
      // that.
      if (timings.rounds == 0 || seconds < timings.best[k]) timings.best[k] = seconds;
    }
    const double this_round = SecondsSince(round_start);
    if (timings.rounds > 0 && this_round > longest_round) longest_round = this_round;
    ++timings.rounds;
  }
  timings.spent = SecondsSince(planning_start);
  return timings;
}

std::size_t Pick(const Timings& timings, std::size_t preferred) {
  std::size_t fastest = preferred;
  for (std::size_t k = 0; k < timings.count; ++k)
    if (timings.best[k] < timings.best[fastest]) fastest = k;
  // At 100 against 102 microseconds, 103 < 102 fails and preferred stays; against 104 the faster
  // one wins.
  return timings.best[fastest] * kMargin < timings.best[preferred] ? fastest : preferred;
}

}  // namespace simd
