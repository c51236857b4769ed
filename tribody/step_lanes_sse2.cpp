/*
 * Builds the same kernel without AVX, taking square roots in two 128-bit halves.
 */
#include "tribody/step_lanes.hpp"
#include "tribody/step_lanes_kernel.hpp"

namespace tribody {

void AdvanceSse2() { lanes::Advance(); }

}  // namespace tribody
