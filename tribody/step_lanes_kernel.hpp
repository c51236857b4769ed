// The lane-wise step, included by step_lanes_sse2.cpp and step_lanes_avx.cpp only. It has
// internal linkage: each file keeps its own copy built for its own instruction set.
#pragma once

#include <immintrin.h>

#include "tribody/simulation.hpp"

namespace tribody::lanes {
namespace {

using V4 = double __attribute__((vector_size(32)));

inline V4 Sqrt(V4 v) {
#ifdef __AVX__
  return reinterpret_cast<V4>(_mm256_sqrt_pd(reinterpret_cast<__m256d>(v)));
#else
  const __m128d lo = _mm_sqrt_pd(_mm_set_pd(v[1], v[0]));
  const __m128d hi = _mm_sqrt_pd(_mm_set_pd(v[3], v[2]));
  return V4{lo[0], lo[1], hi[0], hi[1]};
#endif
}

// Lane j works for body kBody[j]; its two terms come from kFirst[j] then kSecond[j], the
// other bodies in ascending order. Lane 3 repeats body 1, so it divides 0 by 0 only when
// body 1 itself does; its results are dropped.
constexpr int kBody[4] = {1, 2, 3, 1};
constexpr int kFirst[4] = {2, 1, 1, 2};
constexpr int kSecond[4] = {3, 3, 2, 3};

template <typename Field>
inline V4 Gather(const Point* p, const int (&bodies)[4], Field field) {
  return V4{field(p[bodies[0] - 1]), field(p[bodies[1] - 1]), field(p[bodies[2] - 1]),
            field(p[bodies[3] - 1])};
}

struct Term {
  V4 x, y;
};

// One body K's pull on every lane's body J, as the plain loop computes it.
inline Term Pull(V4 jx, V4 jy, V4 kx, V4 ky, V4 km) {
  V4 ex = kx - jx;
  V4 ey = ky - jy;
  const V4 s = Sqrt(ex * ex + ey * ey);
  ex = ex / s;
  ey = ey / s;
  const V4 mc = km * C;
  return {mc * ex / s / s, mc * ey / s / s};
}

inline void Advance() {
  Point* p = P.data();
  auto x = [](const Point& b) { return b.S.X; };
  auto y = [](const Point& b) { return b.S.Y; };
  auto m = [](const Point& b) { return b.M; };
  const V4 jx = Gather(p, kBody, x);
  const V4 jy = Gather(p, kBody, y);
  const Term first = Pull(jx, jy, Gather(p, kFirst, x), Gather(p, kFirst, y), Gather(p, kFirst, m));
  const Term second =
      Pull(jx, jy, Gather(p, kSecond, x), Gather(p, kSecond, y), Gather(p, kSecond, m));
  const V4 zero{};
  const V4 ax = second.x + (first.x + zero);
  const V4 ay = second.y + (first.y + zero);
  const V4 vx = ax * STP + Gather(p, kBody, [](const Point& b) { return b.V.X; });
  const V4 vy = ay * STP + Gather(p, kBody, [](const Point& b) { return b.V.Y; });
  const V4 sx = vx * STP + jx;
  const V4 sy = vy * STP + jy;
  for (int j = 0; j < N; ++j) {
    p[j].A = {ax[j], ay[j]};
    p[j].V = {vx[j], vy[j]};
    p[j].S = {sx[j], sy[j]};
  }
}

}  // namespace
}  // namespace tribody::lanes
