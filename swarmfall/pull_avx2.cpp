// Compiled for one instruction set (see CMakeLists.txt); called only when the CPU has it.
#include "swarmfall/pull_kernel_body.hpp"

namespace swarmfall::lanes {

void SumPullsAvx2(const Columns& c) { SumPulls<__m256d>(c); }

}  // namespace swarmfall::lanes
