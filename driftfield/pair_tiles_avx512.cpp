// The pair kernel on 8 doubles per register; this file is built with -mavx512f.
#include <immintrin.h>

#include "driftfield/pair_tiles.hpp"

namespace driftfield {
namespace {

struct Avx512 {
  static constexpr int kWidth = 8;
  using V = double __attribute__((vector_size(64)));
  using M = std::int64_t __attribute__((vector_size(64)));
  // All eight lanes; the zero-masking form because GCC 12 warns about the undefined
  // pass-through operand of _mm512_sqrt_pd.
  static V Sqrt(V x) { return _mm512_maskz_sqrt_pd(0xFF, x); }
};

}  // namespace

void PairTilesAvx512(FieldLanes& lanes) { tiles::PairTiles<Avx512>(lanes); }

}  // namespace driftfield
