/*
 * Instantiates the RunInLanes template for FourLanes, passing both arguments through unchanged.
 */
#include "tribody/run_body.hpp"

void tribody::RunNeon(std::int32_t steps, PixelSink* put) { RunInLanes<FourLanes>(steps, put); }
