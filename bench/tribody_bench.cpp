// tribody's steps: every form of the run against the plain steps, without plotting and with
// the four pixels of every step into an open Graph window. Run under an X server (make bench).
#include <benchmark/benchmark.h>

#include "bench/support/graph_window.hpp"
#include "graph/graph.hpp"
#include "tribody/run_kernels.hpp"
#include "tribody/simulation.hpp"

namespace {

constexpr int kStepsPerIteration = 100'000;

bool WindowOpen() { return bench::GraphWindowOpen(graph::kDetect, 0); }

// Arg 0: the plain steps; k > 0: form k - 1 of SupportedRunForms (widest first).
void Steps(benchmark::State& state, tribody::PixelSink* put) {
  const auto forms = tribody::SupportedRunForms();
  const auto k = static_cast<std::size_t>(state.range(0));
  if (k > forms.size()) return state.SkipWithError("this CPU lacks that form");
  tribody::RunKernel* run = k == 0 ? tribody::RunPlain : forms[k - 1].function;
  tribody::Init();
  for (auto _ : state) {
    run(kStepsPerIteration, put);
    benchmark::DoNotOptimize(tribody::P);
  }
  state.SetItemsProcessed(state.iterations() * kStepsPerIteration);
  state.SetLabel(k == 0 ? "plain" : forms[k - 1].name);
}

void BM_TribodyStepsWithoutPlotting(benchmark::State& state) { Steps(state, nullptr); }
BENCHMARK(BM_TribodyStepsWithoutPlotting)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

void BM_TribodyStepsPlotted(benchmark::State& state) {
  if (!WindowOpen()) return state.SkipWithError("no graphics window (run under an X server)");
  Steps(state, graph::PutPixel);
}
BENCHMARK(BM_TribodyStepsPlotted)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

}  // namespace
