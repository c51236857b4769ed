/*
 * Instantiates the shared pull kernel with eight bodies per block.
 */
#include "swarmfall/pull_body.hpp"

void swarmfall::SumPullsAvx512(const Columns& c) { SumPulls<8>(c); }
