// driftfield's step, GoNext with its 1,764 pixel calls into an open Graph window: pass 1 as
// the plain pair loop against the SIMD kernels on one thread and on two (which of them the
// program runs is planned at start: kernel_plans_bench prints it). Every iteration runs the
// same steps from the same seeded field. Run under an X server (make bench).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <string>

#include "driftfield/pair_forces.hpp"
#include "driftfield/step.hpp"
#include "bench/support/graph_window.hpp"
#include "graph/graph.hpp"

namespace {

using driftfield::Grid;
constexpr int kStepsPerIteration = 20;

bool WindowOpen() { return bench::GraphWindowOpen(graph::kDriver256, graph::kMode800x600); }

Grid SeededField() {
  rnd::Generator random(1234);
  Grid field;
  driftfield::InitPoint(field, random);
  return field;
}

template <typename PassOne>
void Steps(Grid& field, PassOne&& pass_one, int steps = kStepsPerIteration) {
  for (int i = 0; i < steps; ++i) driftfield::GoNext(field, graph::PutPixel, pass_one);
}

driftfield::KernelPassOne WithForm(std::size_t k, int threads) {
  return {driftfield::SupportedPairForms()[k], threads};
}

void BM_GoNextPlainPairLoop(benchmark::State& state) {
  if (!WindowOpen()) return state.SkipWithError("no graphics window (run under an X server)");
  const Grid start = SeededField();
  Grid field;
  for (auto _ : state) {
    field = start;
    Steps(field, driftfield::ApplyPairForcesPlain);
    benchmark::DoNotOptimize(field);
  }
  state.SetItemsProcessed(state.iterations() * kStepsPerIteration);
}
BENCHMARK(BM_GoNextPlainPairLoop)->Unit(benchmark::kMillisecond);

// Args: the form's place in SupportedPairForms (widest first), threads.
void BM_GoNextKernel(benchmark::State& state) {
  if (!WindowOpen()) return state.SkipWithError("no graphics window (run under an X server)");
  const auto forms = driftfield::SupportedPairForms();
  const auto k = static_cast<std::size_t>(state.range(0));
  const int threads = static_cast<int>(state.range(1));
  if (k >= forms.size()) return state.SkipWithError("kernel not supported on this CPU");
  const Grid start = SeededField();
  Grid field;
  for (auto _ : state) {
    field = start;
    Steps(field, WithForm(k, threads));
    benchmark::DoNotOptimize(field);
  }
  state.SetItemsProcessed(state.iterations() * kStepsPerIteration);
  state.SetLabel(std::string(forms[k].name) + ", " + std::to_string(threads) + " thread(s)");
}
BENCHMARK(BM_GoNextKernel)->ArgsProduct({{0, 1, 2}, {1, 2}})->Unit(benchmark::kMillisecond);

// Side by side: every iteration runs the same steps with the plain pair loop, the widest
// kernel on one thread and on two, in turn, so a busy machine slows all three alike. Arg:
// steps per turn; the program's steady state (the second thread awake, each step's pass
// opened while the last one draws) is reached from the second step of a turn on.
// Counters: the plain loop's time over each kernel run's.
void BM_GoNext_SideBySide(benchmark::State& state) {
  if (!WindowOpen()) return state.SkipWithError("no graphics window (run under an X server)");
  using Clock = std::chrono::steady_clock;
  const int steps = static_cast<int>(state.range(0));
  const Grid start = SeededField();
  Grid field;
  Clock::duration plain{}, one{}, two{};
  auto timed = [&](Clock::duration& total, auto&& pass_one) {
    field = start;
    const auto t0 = Clock::now();
    Steps(field, pass_one, steps);
    total += Clock::now() - t0;
    benchmark::DoNotOptimize(field);
  };
  for (auto _ : state) {
    timed(plain, driftfield::ApplyPairForcesPlain);
    timed(one, WithForm(0, 1));
    timed(two, WithForm(0, 2));
  }
  const auto per_step_us = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() /
           static_cast<double>(state.iterations() * steps);
  };
  state.counters["plain_us"] = per_step_us(plain);
  state.counters["one_us"] = per_step_us(one);
  state.counters["two_us"] = per_step_us(two);
  state.counters["plain/one"] = per_step_us(plain) / per_step_us(one);
  state.counters["plain/two"] = per_step_us(plain) / per_step_us(two);
  state.SetLabel(driftfield::SupportedPairForms().front().name);
}
BENCHMARK(BM_GoNext_SideBySide)->Arg(kStepsPerIteration)->Arg(200)->Unit(benchmark::kMillisecond);

}  // namespace
