/*
 * Picks the AVX or SSE2 step once, during static initialisation; AdvanceInLanes needs that done
 * first.
 */
#include "tribody/step_lanes.hpp"

namespace tribody {

bool CpuHasAvx() {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx");
}

namespace {

using Implementation = void (*)();
const Implementation chosen = CpuHasAvx() ? AdvanceAvx : AdvanceSse2;

}  // namespace

void AdvanceInLanes() { chosen(); }

}  // namespace tribody
