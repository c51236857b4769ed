/*
 * Builds the shared tile kernel for NEON.
 */
#include "driftfield/pair_tiles_body.hpp"

// Here `split_block` counts blocks of two particles.
void driftfield::PairTilesNeon(FieldLanes& lanes, const PairShare& share) { PairTiles<2>(lanes, share); }
