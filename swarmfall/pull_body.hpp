// The pull kernel, written once over W lanes; included by the pull_<set>.cpp files only
// (internal linkage: each keeps its own copy for its instruction set).
#pragma once

#include "platform/simd/lanes.hpp"
#include "swarmfall/pull_kernels.hpp"

namespace swarmfall {
namespace {

// Lane k of a block is body i0 + k. Per pair, in the scalar pass's order:
//   DV = P[j] - P[i];  L = sqrt(DV.X*DV.X + DV.Y*DV.Y);  if L > 0:
//   D = Max(L, R[j] + R[i]);  A = A + ((DV / L) * M[j]) / (D * D)
// A lane whose pair shares a position (the body itself among them) divides by 1 instead of
// 0 and drops its term.
template <int W>
void SumPulls(const Columns& c) {
  using V = simd::Doubles<W>;
  const V zero{};
  for (int i0 = 0; i0 < c.n; i0 += W) {
    const V PXi = simd::Load<V>(c.PX + i0);
    const V PYi = simd::Load<V>(c.PY + i0);
    const V Ri = simd::Load<V>(c.R + i0);
    V AX = zero;
    V AY = zero;
    for (int j = 0; j < c.n; ++j) {
      const V DX = c.PX[j] - PXi;
      const V DY = c.PY[j] - PYi;
      const V length = simd::Sqrt<W>(DX * DX + DY * DY);
      const auto apart = length > zero;
      const V L = simd::DivisorOrOne<W>(apart, length);
      const V reach = c.R[j] + Ri;
      const V Dist = L > reach ? L : reach;
      const V DD = Dist * Dist;
      const V TX = (DX / L * c.M[j]) / DD;
      const V TY = (DY / L * c.M[j]) / DD;
      AX = simd::Select(apart, AX + TX, AX);
      AY = simd::Select(apart, AY + TY, AY);
    }
    simd::Store(c.AX + i0, AX);
    simd::Store(c.AY + i0, AY);
  }
}

}  // namespace
}  // namespace swarmfall
