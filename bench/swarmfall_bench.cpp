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

// Arg: doubles per register (2 SSE2, 4 AVX2, 8 AVX-512).
void BM_SwarmSubStepInLanes(benchmark::State& state) {
  const int lanes = static_cast<int>(state.range(0));
  if (!swarmfall::CanRunLanes(lanes)) {
    state.SkipWithError("this CPU lacks that width");
    return;
  }
  swarmfall::InitPl(1);
  for (auto _ : state) swarmfall::SubStepInLanes(lanes);
  benchmark::DoNotOptimize(swarmfall::PL[0].P.X);
  state.SetItemsProcessed(state.iterations() * swarmfall::MAXP * (swarmfall::MAXP - 1));
}
BENCHMARK(BM_SwarmSubStepInLanes)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

// What the program runs: the widest lanes the CPU has.
void BM_SwarmSubStep(benchmark::State& state) {
  swarmfall::InitPl(1);
  for (auto _ : state) swarmfall::SubStep();
  benchmark::DoNotOptimize(swarmfall::PL[0].P.X);
  state.SetItemsProcessed(state.iterations() * swarmfall::MAXP * (swarmfall::MAXP - 1));
  state.SetLabel(std::to_string(swarmfall::SimdLanes()) + " lanes");
}
BENCHMARK(BM_SwarmSubStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
