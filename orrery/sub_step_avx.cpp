/*
 * Four lanes a register, so two passes cover the six bodies.
 */
#include "orrery/sub_step_body.hpp"

void orrery::SubStepsAvx(std::int32_t count) { SubStepsInLanes<4>(count); }
