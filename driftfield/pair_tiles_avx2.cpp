/*
 * Runs the tile kernel on blocks of four: 441 particles make 111.
 */
#include "driftfield/pair_tiles_body.hpp"

void driftfield::PairTilesAvx2(FieldLanes& lanes, const PairShare& share) { PairTiles<4>(lanes, share); }
