/*
 * Runs the tile kernel on blocks of two: 441 particles make 221.
 */
#include "driftfield/pair_tiles_body.hpp"

void driftfield::PairTilesSimd128(FieldLanes& lanes, const PairShare& share) { PairTiles<2>(lanes, share); }
