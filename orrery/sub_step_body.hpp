// The lane-wise sub-steps (sub_step_kernels.hpp), written once over W lanes a register;
// included only by the sub_step_<set>.cpp files (internal linkage: each keeps its own copy
// built for its own instruction set).
#pragma once

#include <cstdint>

#include "orrery/simulation.hpp"
#include "orrery/sub_step_kernels.hpp"
#include "platform/simd/lanes.hpp"

namespace orrery {
namespace {

constexpr int kBodies = 6;

// The bodies as columns, lane k for body k - 1; lanes 6 and 7 repeat body -1, so that a
// register of 4 or 8 doubles never reads past them (and traps only where body -1 does).
struct Columns {
  alignas(64) double px[8], py[8], pz[8];
  alignas(64) double vx[8], vy[8], vz[8];
  alignas(64) double ax[8], ay[8], az[8];
  alignas(64) double m[8];

  explicit Columns(const TObj* body) {
    for (int k = 0; k < 8; ++k) {
      const TObj& o = body[k < kBodies ? k : 0];
      px[k] = o.P.X, py[k] = o.P.Y, pz[k] = o.P.Z;
      vx[k] = o.V.X, vy[k] = o.V.Y, vz[k] = o.V.Z;
      ax[k] = o.A.X, ay[k] = o.A.Y, az[k] = o.A.Z;
      m[k] = o.M;
    }
  }

  void StoreInto(TObj* body) const {
    for (int k = 0; k < kBodies; ++k) {
      body[k].P = {px[k], py[k], pz[k]};
      body[k].V = {vx[k], vy[k], vz[k]};
      body[k].A = {ax[k], ay[k], az[k]};
    }
  }
};

// Every body's pulls, W bodies at a time, body j's on them for j in order, as SubStep sums
// them (the positions are all read before any moves).
template <int W>
[[gnu::always_inline]] inline void Accelerate(Columns& c) {
  using V = simd::Doubles<W>;
  const V zero{};
  for (int i0 = 0; i0 < kBodies; i0 += W) {
    const V px = simd::Load<V>(c.px + i0);
    const V py = simd::Load<V>(c.py + i0);
    const V pz = simd::Load<V>(c.pz + i0);
    V ax = zero, ay = zero, az = zero;
    for (int j = 0; j < kBodies; ++j) {
      const V dx = c.px[j] - px;
      const V dy = c.py[j] - py;
      const V dz = c.pz[j] - pz;
      const V length = simd::Sqrt<W>((dx * dx + dy * dy) + dz * dz);
      const auto apart = length > 0.00001;
      const V l = simd::DivisorOrOne<W>(apart, length);
      const V square = l * l;
      ax = ax + simd::Select(apart, (dx / l * c.m[j]) / square, zero);
      ay = ay + simd::Select(apart, (dy / l * c.m[j]) / square, zero);
      az = az + simd::Select(apart, (dz / l * c.m[j]) / square, zero);
    }
    simd::Store(c.ax + i0, ax);
    simd::Store(c.ay + i0, ay);
    simd::Store(c.az + i0, az);
  }
}

// V = V + (A BASE) / steps, then P = P + (V BASE) / steps.
template <int W>
[[gnu::always_inline]] inline void Move(double* p, double* v, const double* a, double base,
                                        double steps) {
  using V = simd::Doubles<W>;
  for (int i0 = 0; i0 < kBodies; i0 += W) {
    const V velocity = simd::Load<V>(v + i0) + (simd::Load<V>(a + i0) * base) / steps;
    simd::Store(v + i0, velocity);
    simd::Store(p + i0, simd::Load<V>(p + i0) + (velocity * base) / steps);
  }
}

template <int W>
void SubStepsInLanes(std::int32_t count) {
  if (count <= 0) return;
  TObj* body = &OBJA[-1];
  Columns c(body);
  const double base = BASE;
  const double steps = STEP;
  for (std::int32_t i = 0; i < count; ++i) {
    Accelerate<W>(c);
    Move<W>(c.px, c.vx, c.ax, base, steps);
    Move<W>(c.py, c.vy, c.ay, base, steps);
    Move<W>(c.pz, c.vz, c.az, base, steps);
  }
  c.StoreInto(body);
  D = body[kBodies - 1].P - body[kBodies - 1].P;  // the last pair SubStep looks at
}

}  // namespace
}  // namespace orrery
