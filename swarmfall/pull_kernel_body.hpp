// The body of the pull kernels, included by pull_sse2.cpp, pull_avx2.cpp and pull_avx512.cpp
// only. Everything here has internal linkage: each file keeps its own copy compiled for its
// own instruction set, and the linker can never hand a wider copy to a narrower path.
#pragma once

#include <immintrin.h>

#include "swarmfall/pull_kernels.hpp"

namespace swarmfall::lanes {
namespace {

inline __m128d Sqrt(__m128d v) { return _mm_sqrt_pd(v); }
#ifdef __AVX__
inline __m256d Sqrt(__m256d v) { return _mm256_sqrt_pd(v); }
#endif
#ifdef __AVX512F__
// All eight lanes, written over v: the plain form's undefined source trips a false warning.
inline __m512d Sqrt(__m512d v) { return _mm512_mask_sqrt_pd(v, 0xFF, v); }
#endif

template <typename V>
inline V Load(const double* p) { return *reinterpret_cast<const V*>(p); }

template <typename V>
inline void Store(double* p, V v) { *reinterpret_cast<V*>(p) = v; }

// Lane k of a block is body i0 + k. Per pair, in the scalar pass's order:
//   DV = P[j] - P[i];  L = sqrt(DV.X*DV.X + DV.Y*DV.Y);  if L > 0:
//   D = Max(L, R[j] + R[i]);  A = A + ((DV / L) * M[j]) / (D * D)
// A lane whose pair shares a position (the body itself among them) divides by 1 instead of
// 0 and drops its term, so no 0/0 reaches the FPU, whose invalid-operation trap is on.
template <typename V>
inline void SumPulls(const Columns& c) {
  constexpr int kLanes = sizeof(V) / sizeof(double);
  const V zero{};
  const V one = zero + 1.0;
  for (int i0 = 0; i0 < c.n; i0 += kLanes) {
    const V PXi = Load<V>(c.PX + i0);
    const V PYi = Load<V>(c.PY + i0);
    const V Ri = Load<V>(c.R + i0);
    V AX = zero;
    V AY = zero;
    for (int j = 0; j < c.n; ++j) {
      const V DX = c.PX[j] - PXi;
      const V DY = c.PY[j] - PYi;
      const V length = Sqrt(DX * DX + DY * DY);
      const auto apart = length > zero;
      const V L = apart ? length : one;
      const V reach = c.R[j] + Ri;
      const V Dist = L > reach ? L : reach;
      const V DD = Dist * Dist;
      const V TX = (DX / L * c.M[j]) / DD;
      const V TY = (DY / L * c.M[j]) / DD;
      AX = apart ? AX + TX : AX;
      AY = apart ? AY + TY : AY;
    }
    Store(c.AX + i0, AX);
    Store(c.AY + i0, AY);
  }
}

}  // namespace
}  // namespace swarmfall::lanes
