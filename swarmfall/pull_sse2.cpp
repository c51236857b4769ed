/*
 * Instantiates the shared pull kernel with two bodies per block.
 */
#include "swarmfall/pull_body.hpp"

void swarmfall::SumPullsSse2(const Columns& c) { SumPulls<2>(c); }
