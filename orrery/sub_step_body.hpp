// The lane-wise sub-steps (sub_step_kernels.hpp), written once over vectors of 8 doubles;
// included only by sub_step_sse2.cpp, sub_step_avx.cpp and sub_step_avx512.cpp (internal
// linkage: each keeps its own copy built for its own instruction set).
#pragma once

#include <cstdint>

#include "orrery/simulation.hpp"
#include "orrery/sub_step_kernels.hpp"
#include "platform/simd/lanes.hpp"

namespace orrery {
namespace {

using V8 = simd::Doubles<8>;

constexpr int kBodies = 6;

// Lane k is body k - 1; lanes 6 and 7 repeat body -1.
template <typename Field>
V8 BodyLanes(const TObj* body, Field field) {
  V8 v;
  for (int k = 0; k < 8; ++k) v[k] = field(body[k < kBodies ? k : 0]);
  return v;
}

struct Lanes3 {
  V8 x, y, z;
  template <typename Member>
  static Lanes3 Of(const TObj* body, Member member) {
    return {BodyLanes(body, [&](const TObj& o) { return (o.*member).X; }),
            BodyLanes(body, [&](const TObj& o) { return (o.*member).Y; }),
            BodyLanes(body, [&](const TObj& o) { return (o.*member).Z; })};
  }
  Vector At(int k) const { return {x[k], y[k], z[k]}; }
};

struct Bodies {
  Lanes3 p, v, a;
  V8 m;

  // Every body's pulls, body j's on all at once for j in order, as SubStep sums them.
  [[gnu::always_inline]] void Accelerate() {
    const V8 zero{};
    a = {zero, zero, zero};
    for (int j = 0; j < kBodies; ++j) {
      const V8 dx = p.x[j] - p.x;
      const V8 dy = p.y[j] - p.y;
      const V8 dz = p.z[j] - p.z;
      const V8 length = simd::Sqrt<8>((dx * dx + dy * dy) + dz * dz);
      const auto apart = length > 0.00001;
      const V8 l = simd::DivisorOrOne<8>(apart, length);
      const V8 square = l * l;
      a.x = a.x + simd::Select(apart, (dx / l * m[j]) / square, zero);
      a.y = a.y + simd::Select(apart, (dy / l * m[j]) / square, zero);
      a.z = a.z + simd::Select(apart, (dz / l * m[j]) / square, zero);
    }
  }

  // V = V + (A BASE) / steps, then P = P + (V BASE) / steps.
  [[gnu::always_inline]] void Move(double base, double steps) {
    v.x = v.x + (a.x * base) / steps;
    v.y = v.y + (a.y * base) / steps;
    v.z = v.z + (a.z * base) / steps;
    p.x = p.x + (v.x * base) / steps;
    p.y = p.y + (v.y * base) / steps;
    p.z = p.z + (v.z * base) / steps;
  }
};

void SubStepsInLanes(std::int32_t count) {
  if (count <= 0) return;
  TObj* body = &OBJA[-1];
  Bodies b{.p = Lanes3::Of(body, &TObj::P),
           .v = Lanes3::Of(body, &TObj::V),
           .a = Lanes3::Of(body, &TObj::A),
           .m = BodyLanes(body, [](const TObj& o) { return o.M; })};
  const double base = BASE;
  const double steps = STEP;
  for (std::int32_t i = 0; i < count; ++i) {
    b.Accelerate();
    b.Move(base, steps);
  }
  for (int k = 0; k < kBodies; ++k) {
    body[k].P = b.p.At(k);
    body[k].V = b.v.At(k);
    body[k].A = b.a.At(k);
  }
  D = body[kBodies - 1].P - body[kBodies - 1].P;  // the last pair SubStep looks at
}

}  // namespace
}  // namespace orrery
