// The planner's timing: a kernel's candidate forms run in turns, each timed with a monotonic
// clock, and the one to keep picked from the best time of each.
//
// A candidate's run is one slice of the program's own work (a few hundred microseconds, on a
// copy of its state). Each round runs every candidate once, starting one further along than
// the last round, so that a drift in the host's speed falls on all alike; rounds go on while
// the longest round since the first would still fit the budget, two at the least (the first
// pays for cold caches and code).
#pragma once

#include <array>
#include <chrono>
#include <cstddef>
#include <limits>

namespace simd {

inline constexpr std::size_t kMaxCandidates = 8;
inline constexpr std::chrono::milliseconds kPlanBudget{10};
// For a choice that is reviewed as the program runs (Review, below): the start-up plan only
// has to be a good first guess, and each millisecond of it delays the program's first frame.
inline constexpr std::chrono::milliseconds kReviewedPlanBudget{2};

// A call of a candidate by its number, borrowed from the caller (not owned, never stored).
class CandidateRun {
 public:
  template <typename Run>
  CandidateRun(Run& run)  // NOLINT: made from any callable at the call
      : run_(&run), call_([](void* r, std::size_t k) { (*static_cast<Run*>(r))(k); }) {}
  void operator()(std::size_t k) const { call_(run_, k); }

 private:
  void* run_;
  void (*call_)(void*, std::size_t);
};

struct Timings {
  std::array<double, kMaxCandidates> best{};  // each candidate's fastest run, in seconds
  std::size_t count = 0;
  int rounds = 0;
  double spent = 0;  // seconds, all rounds together
};

// Runs candidates 0..count-1 in turns within `budget` (see above).
Timings TimeInTurns(std::size_t count, CandidateRun run,
                    std::chrono::nanoseconds budget = kPlanBudget);

// `preferred` stays unless another candidate is faster by more than 3%; then the fastest.
std::size_t Pick(const Timings& timings, std::size_t preferred);

// A choice looked at again while the program runs, so that a busy moment at start (or a
// change in the host's load later) cannot fix the wrong one for the whole run.
//
// The program runs its work in turns (a step, a frame) and asks Next() which candidate takes
// the turn: the chosen one, except during a review round, where every candidate takes one
// turn, each round starting one further along. A round's turns are timed (Timing()) and
// their times handed to Record(). A candidate's score is its fastest time of its last
// kReviewWindow rounds, so a round slowed by the host neither keeps nor makes a choice; after
// each round the chosen one stays unless another scores more than 3% faster (Pick), so two
// candidates of about the same speed do not take turns at being chosen. Rounds come after
// kFirstReviewGap turns, then ever fewer (the gap doubles up to kLongestReviewGap) while the
// choice holds, and soon again after it changes. A candidate scoring more than kFarSlower
// times the chosen one's takes part in every kFarRound-th round only, which keeps what the
// rounds cost small. Every candidate must do the same work with the same result: only the
// speed may differ. A candidate whose first turn after another's pays for a change (a
// helper thread to wake) is given `warm_turns` untimed turns in a row before its timed one.
class Review {
 public:
  static constexpr int kReviewWindow = 4;
  static constexpr int kFirstReviewGap = 8;
  static constexpr int kLongestReviewGap = 1024;
  static constexpr double kFarSlower = 1.5;
  static constexpr int kFarRound = 8;

  static constexpr int kMostWarmTurns = 1;

  Review(std::size_t count, std::size_t chosen, int warm_turns = 0);

  std::size_t Next();
  bool Timing() const { return in_round_ && order_[taken_].timed; }
  void Record(double seconds);  // the time of the turn Next() just gave, when Timing()

  std::size_t Chosen() const { return chosen_; }
  int Rounds() const { return rounds_; }
  int Switches() const { return switches_; }

 private:
  void StartRound();
  bool TakesPart(std::size_t k) const;
  double Score(std::size_t k) const;
  void EndRound();
  void Wait(int turns);

  std::size_t count_;
  std::size_t chosen_;
  std::array<std::array<double, kReviewWindow>, kMaxCandidates> seconds_{};  // by round
  int gap_ = kFirstReviewGap;
  int until_round_ = kFirstReviewGap;
  bool in_round_ = false;
  std::array<int, kMaxCandidates> timed_{};  // turns timed so far, each candidate
  struct Slot {
    std::size_t candidate = 0;
    bool timed = false;
  };
  std::array<Slot, kMaxCandidates * (1 + kMostWarmTurns)> order_{};  // the round's turns
  std::size_t in_order_ = 0;
  std::size_t taken_ = 0;  // the round's turn now
  int warm_turns_;
  int rounds_ = 0;
  int switches_ = 0;
};

// One turn of `review`: runs the candidate it names, timed when the review asks.
template <typename Run>
void TakeTurn(Review& review, Run&& run) {
  const std::size_t k = review.Next();
  if (!review.Timing()) return run(k);
  const auto start = std::chrono::steady_clock::now();
  run(k);
  review.Record(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

}  // namespace simd
