/*
 * Eight lanes a register, so one pass covers the six bodies.
 */
#include "orrery/sub_step_body.hpp"

void orrery::SubStepsAvx512(std::int32_t count) { SubStepsInLanes<8>(count); }
