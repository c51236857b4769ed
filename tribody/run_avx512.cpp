/*
 * Advances the bodies with EightLanes, each ordered pair's pull in one vector.
 */
#include "tribody/run_body.hpp"

void tribody::RunAvx512(std::int32_t steps, PixelSink* put) { RunInLanes<EightLanes>(steps, put); }
