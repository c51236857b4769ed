// The acceleration pass of the swarm with the pulls on several bodies summed side by side in
// SIMD lanes (pull_kernels.hpp): every acceleration has the bits of the pair-by-pair pass.
#pragma once

#include "runtime/checked_array.hpp"
#include "swarmfall/pull_kernels.hpp"
#include "swarmfall/vector.hpp"

namespace swarmfall {

inline constexpr int kPulledBodies = 256;

// Sets the A of every body from the positions, masses and radii with `kernel`, by default
// the widest form this CPU runs.
void AccelerateInLanes(rt::CheckedArray<TObj, 0, kPulledBodies - 1>& bodies,
                       PullKernel* kernel = nullptr);

}  // namespace swarmfall
