// The swarm's sub-step: the pair-by-pair reference against the SIMD lanes (same bits).
#include <string>

#include <benchmark/benchmark.h>

#include "swarmfall/simulation.hpp"

namespace {

void BM_SwarmSubStepReference(benchmark::State& state) {
  swarmfall::InitPl(1);
  for (auto _ : state) swarmfall::SubStepReference();
  benchmark::DoNotOptimize(swarmfall::PL[0].P.X);
  state.SetItemsProcessed(state.iterations() * swarmfall::MAXP * (swarmfall::MAXP - 1));
}
BENCHMARK(BM_SwarmSubStepReference)->Unit(benchmark::kMicrosecond);

// Arg: the form's place in SupportedPullForms (widest first).
void BM_SwarmSubStepInLanes(benchmark::State& state) {
  const auto forms = swarmfall::SupportedPullForms();
  const auto k = static_cast<std::size_t>(state.range(0));
  if (k >= forms.size()) {
    state.SkipWithError("this CPU lacks that form");
    return;
  }
  swarmfall::InitPl(1);
  for (auto _ : state) swarmfall::SubStepWith(forms[k].function);
  benchmark::DoNotOptimize(swarmfall::PL[0].P.X);
  state.SetItemsProcessed(state.iterations() * swarmfall::MAXP * (swarmfall::MAXP - 1));
  state.SetLabel(forms[k].name);
}
BENCHMARK(BM_SwarmSubStepInLanes)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);

// What the program runs: the form planned at the first sub-step.
void BM_SwarmSubStep(benchmark::State& state) {
  swarmfall::InitPl(1);
  for (auto _ : state) swarmfall::SubStep();
  benchmark::DoNotOptimize(swarmfall::PL[0].P.X);
  state.SetItemsProcessed(state.iterations() * swarmfall::MAXP * (swarmfall::MAXP - 1));
  state.SetLabel(swarmfall::PullChoice({}).form->name);  // planned already: no columns needed
}
BENCHMARK(BM_SwarmSubStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
