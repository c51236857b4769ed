// Compiled for one instruction set (see CMakeLists.txt); called only when the CPU has it.
#include "swarmfall/pull_kernel_body.hpp"

namespace swarmfall::lanes {

void SumPullsSse2(const Columns& c) { SumPulls<__m128d>(c); }

}  // namespace swarmfall::lanes
