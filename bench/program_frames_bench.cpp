// Whole frames of the two display programs in a real window (run under an X server), and a
// swarm frame's two big parts measured alone: its sub-step and its FreshWin. The reciprocal of
// a frame's time is the frame rate the program shows; the X server works on the other core,
// so these are timed by the wall clock.
#include <benchmark/benchmark.h>

#include "display/display.hpp"
#include "orrery/display_library.hpp"
#include "orrery/screen.hpp"
#include "orrery/simulation.hpp"
#include "platform/win32/user/window_backend.hpp"
#include "swarmfall/display_library.hpp"
#include "swarmfall/screen.hpp"
#include "swarmfall/simulation.hpp"

namespace {

// The library has one window per process: both programs' frames draw into one of the
// swarm's size; the orrery's pixels beyond it are clipped, which it does not notice.
swarmfall::DisplayLibrary& Window() {
  static swarmfall::DisplayLibrary library;
  static const bool created = (library.CreateWin(swarmfall::SZ, swarmfall::SZ, 0), true);
  (void)created;
  return library;
}

template <typename Library>
void Drain(Library& library) {
  while (library.IsNextMsg()) {
  }
}

void BM_SwarmSubStep(benchmark::State& state) {
  swarmfall::InitPl(1);
  for (auto _ : state) swarmfall::RunSubSteps();
  benchmark::DoNotOptimize(swarmfall::PL[0].P.X);
}
BENCHMARK(BM_SwarmSubStep)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A whole present, as after an expose: an unchanged frame presents nothing.
void BM_SwarmFreshWin(benchmark::State& state) {
  Window();
  for (auto _ : state) {
    win32::WindowContentsLost(display::_HW);
    display::FreshWin();
  }
}
BENCHMARK(BM_SwarmFreshWin)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SwarmWholeFrame(benchmark::State& state) {
  auto& library = Window();
  swarmfall::InitPl(1);
  for (auto _ : state) {
    swarmfall::RunSubSteps();
    Drain(library);
    swarmfall::DrawAll(library);
    benchmark::DoNotOptimize(library.IsKey(27));
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SwarmWholeFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_OrreryWholeFrame(benchmark::State& state) {
  Window();
  orrery::DisplayLibrary library;
  orrery::SetBodies();
  for (auto _ : state) {
    orrery::RunSubSteps();
    Drain(library);
    orrery::DrawAll(library);
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()),
                                             benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OrreryWholeFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
