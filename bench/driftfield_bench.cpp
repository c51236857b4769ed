// driftfield's step, GoNext with its 1,764 pixel calls into an open Graph window: pass 1 as
// the plain pair loop against the SIMD kernels (the widest is what the program uses). Every
// iteration runs the same steps from the same seeded field. Run under an X server (make bench).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "driftfield/pair_forces.hpp"
#include "driftfield/step.hpp"
#include "graph/graph.hpp"

namespace {

constexpr int kStepsPerIteration = 20;

bool WindowOpen() {
  static const bool open = [] {
    std::int16_t driver = graph::kDriver256;
    std::int16_t mode = graph::kMode800x600;
    graph::InitGraph(driver, mode, "");
    return graph::GraphResult() == graph::kGrOk;
  }();
  return open;
}

void RunSteps(benchmark::State& state, void (*pair_forces)(driftfield::Grid&)) {
  if (!WindowOpen()) {
    state.SkipWithError("no graphics window (run under an X server)");
    return;
  }
  rnd::Generator random(1234);
  driftfield::Grid start;
  driftfield::InitPoint(start, random);
  driftfield::Grid field;
  for (auto _ : state) {
    field = start;
    for (int i = 0; i < kStepsPerIteration; ++i) driftfield::GoNext(field, graph::PutPixel, pair_forces);
    benchmark::DoNotOptimize(field);
  }
  state.SetItemsProcessed(state.iterations() * kStepsPerIteration);
}

void BM_GoNextPlainPairLoop(benchmark::State& state) {
  RunSteps(state, driftfield::ApplyPairForcesPlain);
}
BENCHMARK(BM_GoNextPlainPairLoop)->Unit(benchmark::kMillisecond);

void BM_GoNext(benchmark::State& state) {
  RunSteps(state, driftfield::ApplyPairForces);
  state.SetLabel(driftfield::SupportedPairKernels().front().name);
}
BENCHMARK(BM_GoNext)->Unit(benchmark::kMillisecond);

// Each kernel the CPU can run, by its place in SupportedPairKernels (widest first).
void BM_GoNextKernel(benchmark::State& state) {
  const auto kernels = driftfield::SupportedPairKernels();
  const auto k = static_cast<std::size_t>(state.range(0));
  if (k >= kernels.size()) {
    state.SkipWithError("kernel not supported on this CPU");
    return;
  }
  RunSteps(state, kernels[k].apply);
  state.SetLabel(kernels[k].name);
}
BENCHMARK(BM_GoNextKernel)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (WindowOpen()) graph::CloseGraph();
  return 0;
}
