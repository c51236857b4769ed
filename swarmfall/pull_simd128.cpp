/*
 * Instantiates the shared pull kernel with two bodies per block.
 */
#include "swarmfall/pull_body.hpp"

void swarmfall::SumPullsSimd128(const Columns& c) { SumPulls<2>(c); }
