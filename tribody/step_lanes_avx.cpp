/*
 * Builds the shared lane kernel with AVX; call only where CpuHasAvx() holds.
 */
#include "tribody/step_lanes.hpp"
#include "tribody/step_lanes_kernel.hpp"

namespace tribody {

void AdvanceAvx() { lanes::Advance(); }

}  // namespace tribody
