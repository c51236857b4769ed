/*
 * Instantiates the shared lane-wise sub-steps with two doubles per register.
 */
#include "orrery/sub_step_body.hpp"

void orrery::SubStepsNeon(std::int32_t count) { SubStepsInLanes<2>(count); }
