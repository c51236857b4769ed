/*
 * Advances the bodies with FourLanes, one 4-double vector per coordinate.
 */
#include "tribody/run_body.hpp"

void tribody::RunAvx(std::int32_t steps, PixelSink* put) { RunInLanes<FourLanes>(steps, put); }
