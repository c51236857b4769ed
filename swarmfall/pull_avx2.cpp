/*
 * Instantiates the shared pull kernel with four bodies per block.
 */
#include "swarmfall/pull_body.hpp"

void swarmfall::SumPullsAvx2(const Columns& c) { SumPulls<4>(c); }
