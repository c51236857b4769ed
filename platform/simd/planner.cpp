/*
 * Times candidates against one another, first in one planning run, then in short rounds spread
 * over the program's turns. TimeInTurns keeps each candidate's best time and Pick turns such times
 * into a choice; Review hands Pick its own recent samples. In a Review, Next names the candidate
 * for a turn and Record takes that turn's seconds before Next is called again. A round is judged
 * by the Next that follows its last turn.
 */
#include "platform/simd/planner.hpp"

#include <algorithm>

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
      // Each round starts one candidate later: with three, 0 1 2, then 1 2 0, so that none always
      // runs first.
      const std::size_t k = (i + static_cast<std::size_t>(timings.rounds)) % count;
      const auto start = std::chrono::steady_clock::now();
      run(k);
      const double seconds = SecondsSince(start);
      if (timings.rounds == 0 || seconds < timings.best[k]) timings.best[k] = seconds;
    }
    const double this_round = SecondsSince(round_start);
    // The first round is left out of the forecast, since cold caches can make it longer than those
    // that follow.
    if (timings.rounds > 0 && this_round > longest_round) longest_round = this_round;
    ++timings.rounds;
  }
  timings.spent = SecondsSince(planning_start);
  return timings;
}

// The margin keeps noise from causing switches: against a preferred 1.00 s, 0.98 s is not enough
// (0.98 * 1.03 = 1.0094), 0.97 s is (0.9991).
std::size_t Pick(const Timings& timings, std::size_t preferred) {
  std::size_t fastest = preferred;
  for (std::size_t k = 0; k < timings.count; ++k)
    if (timings.best[k] < timings.best[fastest]) fastest = k;
  return timings.best[fastest] * kMargin < timings.best[preferred] ? fastest : preferred;
}

Review::Review(std::size_t count, std::size_t chosen, int warm_turns)
    : count_(count), chosen_(chosen), warm_turns_(std::clamp(warm_turns, 0, kMostWarmTurns)) {}

std::size_t Review::Next() {
  if (in_round_) {
    if (++taken_ == in_order_) EndRound();  // the round's last turn is over
  } else if (count_ > 1 && --until_round_ <= 0) {
    StartRound();
  }
  return in_round_ ? order_[taken_].candidate : chosen_;
}

void Review::Record(double seconds) {
  if (!Timing()) return;
  const std::size_t k = order_[taken_].candidate;
  // The count keeps growing and its remainder picks the slot, so a full window loses its oldest
  // time.
  seconds_[k][static_cast<std::size_t>(timed_[k]++ % kReviewWindow)] = seconds;
}

void Review::StartRound() {
  in_round_ = true;
  taken_ = in_order_ = 0;
  for (std::size_t i = 0; i < count_; ++i) {
    const std::size_t k = (i + static_cast<std::size_t>(rounds_)) % count_;
    if (!TakesPart(k)) continue;
    for (int w = 0; w < warm_turns_; ++w) order_[in_order_++] = {k, false};
    order_[in_order_++] = {k, true};
  }
}

bool Review::TakesPart(std::size_t k) const {
  // The chosen candidate joins every round, so Next always has a first entry to read.
  if (k == chosen_ || rounds_ % kFarRound == 0 || timed_[k] < kReviewWindow) return true;
  return Score(k) <= kFarSlower * Score(chosen_);
}

double Review::Score(std::size_t k) const {
  const int samples = std::min(timed_[k], kReviewWindow);
  if (samples == 0) return std::numeric_limits<double>::infinity();
  const auto& s = seconds_[k];
  return *std::min_element(s.begin(), s.begin() + samples);
}

void Review::EndRound() {
  in_round_ = false;
  ++rounds_;
  // A candidate timed only once is not compared yet: that one time may be a busy moment's.
  Timings scores{.count = count_};
  for (std::size_t k = 0; k < count_; ++k)
    scores.best[k] = timed_[k] >= 2 ? Score(k) : std::numeric_limits<double>::infinity();
  // With fewer than two times the chosen candidate scores infinity and would lose to any finite
  // score, so nothing is decided yet.
  if (timed_[chosen_] < 2) return Wait(gap_);
  const std::size_t picked = Pick(scores, chosen_);
  if (picked != chosen_) {
    chosen_ = picked;
    ++switches_;
    gap_ = kFirstReviewGap;
  } else {
    // Rounds thin out while the choice holds, up to the longest gap.
    gap_ = std::min(2 * gap_, kLongestReviewGap);
  }
  Wait(gap_);
}

void Review::Wait(int turns) { until_round_ = turns; }

}  // namespace simd
