/*
 * Runs the tile kernel on blocks of eight: 441 particles make 56.
 */
#include "driftfield/pair_tiles_body.hpp"

void driftfield::PairTilesAvx512(FieldLanes& lanes, const PairShare& share) { PairTiles<8>(lanes, share); }
