// The pair kernel on 2 doubles per register, the x86-64 baseline.
#include <emmintrin.h>

#include "driftfield/pair_tiles.hpp"

namespace driftfield {
namespace {

struct Sse2 {
  static constexpr int kWidth = 2;
  using V = double __attribute__((vector_size(16)));
  using M = std::int64_t __attribute__((vector_size(16)));
  static V Sqrt(V x) { return _mm_sqrt_pd(x); }
};

}  // namespace

void PairTilesSse2(FieldLanes& lanes) { tiles::PairTiles<Sse2>(lanes); }

}  // namespace driftfield
