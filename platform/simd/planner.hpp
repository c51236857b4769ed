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

namespace simd {

inline constexpr std::size_t kMaxCandidates = 8;
inline constexpr std::chrono::milliseconds kPlanBudget{10};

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

}  // namespace simd
