// The acceleration pass of the swarm with the pulls on several bodies summed side by side in
// SIMD lanes: each lane is one body i, its terms added in ascending j with the same operations
// as the pair-by-pair pass, so every acceleration has the same bits.
#pragma once

#include "runtime/checked_array.hpp"
#include "swarmfall/vector.hpp"

namespace swarmfall::lanes {

inline constexpr int kBodies = 256;

int Widest();               // 8 with AVX-512, 4 with AVX2, else 2 (SSE2)
bool CanRun(int lanes);

// Sets the A of every body from the positions, masses and radii. A width the CPU lacks
// runs with the widest it has.
void Accelerate(rt::CheckedArray<TObj, 0, kBodies - 1>& bodies, int lanes);

}  // namespace swarmfall::lanes
