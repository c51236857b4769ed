/*
 * Advances the bodies with PackedLanes, which fills registers by count, not body.
 */
#include "tribody/run_body.hpp"

void tribody::RunAvx2Packed(std::int32_t steps, PixelSink* put) { RunInLanes<PackedLanes>(steps, put); }
