// tribody's step with its four pixels into an open Graph window, against the same step with
// plotting removed. Run under an X server (make bench).
#include <benchmark/benchmark.h>

#include "graph/graph.hpp"
#include "tribody/step_lanes.hpp"
#include "tribody/screen.hpp"
#include "tribody/simulation.hpp"

namespace {

constexpr int kStepsPerIteration = 100'000;

template <void (*Advance)()>
void BM_TribodyStepsWithoutPlotting(benchmark::State& state) {
  tribody::Init();
  for (auto _ : state) {
    for (int i = 0; i < kStepsPerIteration; ++i) Advance();
    benchmark::DoNotOptimize(tribody::CentreOfMass());
  }
  state.SetItemsProcessed(state.iterations() * kStepsPerIteration);
}
BENCHMARK(BM_TribodyStepsWithoutPlotting<tribody::AdvancePlain>)
    ->Name("BM_TribodyStepsWithoutPlotting/plain")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TribodyStepsWithoutPlotting<tribody::AdvanceSse2>)
    ->Name("BM_TribodyStepsWithoutPlotting/sse2")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TribodyStepsWithoutPlotting<tribody::Advance>)
    ->Name("BM_TribodyStepsWithoutPlotting/chosen")
    ->Unit(benchmark::kMillisecond);

void BM_TribodyStepsPlotted(benchmark::State& state) {
  std::int16_t driver = graph::kDetect;
  std::int16_t mode = 0;
  graph::InitGraph(driver, mode, "");
  if (graph::GraphResult() != graph::kGrOk) {
    state.SkipWithError("no graphics window (run under an X server)");
    return;
  }
  tribody::Init();
  auto plot = [](double X, double Y, std::int16_t C) { tribody::Display(X, Y, C, graph::PutPixel); };
  for (auto _ : state) {
    for (int i = 0; i < kStepsPerIteration; ++i) tribody::Step(plot);
  }
  state.SetItemsProcessed(state.iterations() * kStepsPerIteration);
  graph::CloseGraph();
}
BENCHMARK(BM_TribodyStepsPlotted)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
