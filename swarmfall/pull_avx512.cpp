// Compiled for one instruction set (see CMakeLists.txt); called only when the CPU has it.
#include "swarmfall/pull_kernel_body.hpp"

namespace swarmfall::lanes {

void SumPullsAvx512(const Columns& c) { SumPulls<__m512d>(c); }

}  // namespace swarmfall::lanes
