/*
 * Instantiates the shared run loop with FourLanes, for registers of two doubles.
 */
#include "tribody/run_body.hpp"

void tribody::RunSse2(std::int32_t steps, PixelSink* put) { RunInLanes<FourLanes>(steps, put); }
