// The pair kernel on 4 doubles per register; this file is built with -mavx2.
#include <immintrin.h>

#include "driftfield/pair_tiles.hpp"

namespace driftfield {
namespace {

struct Avx2 {
  static constexpr int kWidth = 4;
  using V = double __attribute__((vector_size(32)));
  using M = std::int64_t __attribute__((vector_size(32)));
  static V Sqrt(V x) { return _mm256_sqrt_pd(x); }
};

}  // namespace

void PairTilesAvx2(FieldLanes& lanes) { tiles::PairTiles<Avx2>(lanes); }

}  // namespace driftfield
