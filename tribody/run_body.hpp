// The lane-wise run (run_kernels.hpp), written once over vectors of 8 doubles; included only
// by run_sse2.cpp, run_avx.cpp and run_avx512.cpp (internal linkage: each file keeps its own
// copy built for its own instruction set).
#pragma once

#include <cstdint>

#include "platform/simd/lanes.hpp"
#include "tribody/run_kernels.hpp"
#include "tribody/simulation.hpp"

namespace tribody {
namespace {

using V8 = simd::Doubles<8>;
using V4 = simd::Doubles<4>;
using V2 = simd::Doubles<2>;

// A body quantity in lanes 0..3: bodies 1, 2, 3, then body 1 again.
template <typename Body>
[[gnu::always_inline]] inline V4 BodyLanes(const Point* p, Body field) {
  const double b0 = field(p[0]), b1 = field(p[1]), b2 = field(p[2]);
  return V4{b0, b1, b2, b0};
}

// Pair lane j works for body J(j) with the pull of body K(j) (bodies from 0 here): lanes 0..3
// take each body's first term, lanes 4..7 its second.
//   J: 0 1 2 0 | 0 1 2 0      K: 1 0 0 1 | 2 2 1 2
[[gnu::always_inline]] inline V4 FirstOther(V4 v) { return __builtin_shufflevector(v, v, 1, 0, 0, 1); }
[[gnu::always_inline]] inline V4 SecondOther(V4 v) { return __builtin_shufflevector(v, v, 2, 2, 1, 2); }

struct Terms {
  V4 x, y;
};

// Body K's pull on body J, in every pair lane, as the plain loop computes it.
template <typename V>
[[gnu::always_inline]] inline void Pull(V jx, V jy, V kx, V ky, V mc, V& tx, V& ty) {
  V ex = kx - jx;
  V ey = ky - jy;
  const V s = simd::Sqrt<simd::kWidth<V>>(ex * ex + ey * ey);
  ex = ex / s;
  ey = ey / s;
  tx = mc * ex / s / s;
  ty = mc * ey / s / s;
}

// The two terms of every body: all eight pair lanes in one register where it holds 8
// doubles, else the first and the second terms apart.
template <int W>
[[gnu::always_inline]] inline void PullsOnEveryBody(V4 sx, V4 sy, V4 mc_first, V4 mc_second,
                                                    Terms& first, Terms& second) {
  if constexpr (W == 8) {
    const V8 jx = __builtin_shufflevector(sx, sx, 0, 1, 2, 3, 0, 1, 2, 3);
    const V8 jy = __builtin_shufflevector(sy, sy, 0, 1, 2, 3, 0, 1, 2, 3);
    const V8 kx = __builtin_shufflevector(FirstOther(sx), SecondOther(sx), 0, 1, 2, 3, 4, 5, 6, 7);
    const V8 ky = __builtin_shufflevector(FirstOther(sy), SecondOther(sy), 0, 1, 2, 3, 4, 5, 6, 7);
    const V8 mc = __builtin_shufflevector(mc_first, mc_second, 0, 1, 2, 3, 4, 5, 6, 7);
    V8 tx, ty;
    Pull(jx, jy, kx, ky, mc, tx, ty);
    first = {__builtin_shufflevector(tx, tx, 0, 1, 2, 3), __builtin_shufflevector(ty, ty, 0, 1, 2, 3)};
    second = {__builtin_shufflevector(tx, tx, 4, 5, 6, 7), __builtin_shufflevector(ty, ty, 4, 5, 6, 7)};
  } else {
    Pull(sx, sy, FirstOther(sx), FirstOther(sy), mc_first, first.x, first.y);
    Pull(sx, sy, SecondOther(sx), SecondOther(sy), mc_second, second.x, second.y);
  }
}

struct State {
  V4 sx, sy, vx, vy, ax, ay;

  void StoreTo(Point* p) const {
    p[0] = {.M = p[0].M, .S = {sx[0], sy[0]}, .V = {vx[0], vy[0]}, .A = {ax[0], ay[0]}};
    p[1] = {.M = p[1].M, .S = {sx[1], sy[1]}, .V = {vx[1], vy[1]}, .A = {ax[1], ay[1]}};
    p[2] = {.M = p[2].M, .S = {sx[2], sy[2]}, .V = {vx[2], vy[2]}, .A = {ax[2], ay[2]}};
  }
};

// One step, as AdvancePlain does it: A = second + (first + 0), then V, then S.
template <int W>
[[gnu::always_inline]] inline void StepInLanes(State& b, V4 mc_first, V4 mc_second) {
  Terms first, second;
  PullsOnEveryBody<W>(b.sx, b.sy, mc_first, mc_second, first, second);
  b.ax = second.x + (first.x + V4{});
  b.ay = second.y + (first.y + V4{});
  b.vx = b.ax * STP + b.vx;
  b.vy = b.ay * STP + b.vy;
  b.sx = b.vx * STP + b.sx;
  b.sy = b.vy * STP + b.sy;
}

// rt::RoundHalfEven in every lane, its compares and its arithmetic.
[[gnu::always_inline]] inline V4 RoundHalfEven(V4 x) {
  const V4 two52 = simd::Broadcast<V4>(4503599627370496.0);
  const auto moderate = (x > -two52) & (x < two52);
  const V4 rounded = simd::Select(x >= V4{}, (x + two52) - two52, (x - two52) + two52);
  return simd::Select(moderate, rounded, x);
}

// The four points of a step (bodies 1..3, then the centre of mass), rounded half to even.
struct Points {
  V4 x, y;
  bool operator==(const Points& o) const {
    return simd::AllSet<4>((x == o.x) & (y == o.y));
  }
};

struct Masses {
  V2 of[3];  // each body's mass, in both lanes
  double total;
  // A total too small for its reciprocal to be finite (0 included) is divided by every step,
  // so that any trap comes where the plain step has it.
  bool divide_always = !(total > 0x1p-1000 || total < -0x1p-1000);
  V2 reciprocal = divide_always ? V2{} : V2{1 / total, 1 / total};
};

inline double TotalMass(const Point* p) {
  double total = 0;
  for (int j = 0; j < N; ++j) total = total + p[j].M;
  return total;
}

// ((0 + S1 M1) + S2 M2) + S3 M3, x and y side by side.
[[gnu::always_inline]] inline V2 MassMoment(const State& b, const Masses& m) {
  V2 e = V2{b.sx[0], b.sy[0]} * m.of[0] + V2{};
  e = V2{b.sx[1], b.sy[1]} * m.of[1] + e;
  return V2{b.sx[2], b.sy[2]} * m.of[2] + e;
}

// Whether every double within |x| 2^-50 of x rounds to r = RoundHalfEven(x) as well: no
// halfway point between integers lies that close. x - r is exact; the margin is doubled and
// padded so that rounding in the sum cannot turn a no into a yes.
[[gnu::always_inline]] inline bool RoundsAlike(V2 x, V2 r) {
  const V2 distance = x - r;
  const V2 abs_distance = simd::Select(distance < V2{}, -distance, distance);
  const V2 abs_x = simd::Select(x < V2{}, -x, x);
  const auto safe = abs_distance + (abs_x * 0x1p-49 + 0x1p-40) < 0.5;
  return (safe[0] & safe[1]) != 0;
}

// As Step makes them: the centre of mass is the mass moment over the summed masses. The
// quotient is first taken as a product with the reciprocal, within |q| 2^-51 of the divided
// one; only where that could round to another pixel is the division made.
inline Points PointsOf(const State& b, const Masses& masses) {
  const V2 e = MassMoment(b, masses);
  V2 centre = e * masses.reciprocal;
  V4 x = RoundHalfEven(V4{b.sx[0], b.sx[1], b.sx[2], centre[0]});
  V4 y = RoundHalfEven(V4{b.sy[0], b.sy[1], b.sy[2], centre[1]});
  if (masses.divide_always || !RoundsAlike(centre, V2{x[3], y[3]})) {
    centre = e / V2{masses.total, masses.total};
    x = RoundHalfEven(V4{x[0], x[1], x[2], centre[0]});
    y = RoundHalfEven(V4{y[0], y[1], y[2], centre[1]});
  }
  return {x, y};
}

// Hands the points that fit 16 bits to `put`, in order; returns whether each now holds its
// colour (no two of them on one pixel).
[[gnu::noinline]] inline bool PlotAll(const Points& points, PixelSink* put) {
  constexpr std::uint16_t kColour[4] = {2, 3, 4, kCentreColour};
  auto fits = [](double r) { return r >= -32768.0 && r <= 32767.0; };
  bool distinct = true;
  for (int k = 0; k < 4; ++k) {
    const double x = points.x[k], y = points.y[k];
    if (!fits(x) || !fits(y)) continue;
    put(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), kColour[k]);
    for (int j = 0; j < k; ++j) distinct = distinct && !(points.x[j] == x && points.y[j] == y);
  }
  return distinct;
}

// Open intervals, one per coordinate of the four points, that a coordinate stays inside for
// as long as it rounds to the same pixel (or stays off 16 bits on the same side), narrowed
// for the centre of mass by more than its product form can stray from its quotient. Empty
// while the last points do not all hold their colours: every step is then plotted.
struct Cells {
  V4 x_low, x_high, y_low, y_high;
};

[[gnu::always_inline]] inline void CellsOf(V4 r, V4& low, V4& high) {
  constexpr double kInfinity = __builtin_inf();
  const V4 margin{0, 0, 0, 0x1p-30};
  const auto fits = (r >= -32768.0) & (r <= 32767.0);
  const auto below = r < V4{};
  low = simd::Select(fits, r - 0.5, simd::Select(below, V4{} - kInfinity, V4{} + 32767.5)) + margin;
  high = simd::Select(fits, r + 0.5, simd::Select(below, V4{} - 32768.5, V4{} + kInfinity)) - margin;
}

[[gnu::always_inline]] inline Cells CellsOf(const Points& points, bool hold) {
  constexpr double kInfinity = __builtin_inf();
  if (!hold) return {V4{} + kInfinity, V4{} - kInfinity, V4{} + kInfinity, V4{} - kInfinity};
  Cells cells;
  CellsOf(points.x, cells.x_low, cells.x_high);
  CellsOf(points.y, cells.y_low, cells.y_high);
  return cells;
}

template <int W, bool kPlot>
void Steps(std::int32_t steps, PixelSink* put) {
  Point* p = P.data();
  State b{.sx = BodyLanes(p, [](const Point& q) { return q.S.X; }),
          .sy = BodyLanes(p, [](const Point& q) { return q.S.Y; }),
          .vx = BodyLanes(p, [](const Point& q) { return q.V.X; }),
          .vy = BodyLanes(p, [](const Point& q) { return q.V.Y; }),
          .ax = BodyLanes(p, [](const Point& q) { return q.A.X; }),
          .ay = BodyLanes(p, [](const Point& q) { return q.A.Y; })};
  const V4 m = BodyLanes(p, [](const Point& q) { return q.M; });
  const V4 mc_first = FirstOther(m) * C;
  const V4 mc_second = SecondOther(m) * C;
  const Masses masses{{V2{m[0], m[0]}, V2{m[1], m[1]}, V2{m[2], m[2]}}, TotalMass(p)};
  // The pixels of the last step, and whether each still holds its point's colour: then a
  // step with the very same pixels changes nothing and is not handed on.
  Points last{};
  bool hold = false;
  Cells cells = CellsOf(last, hold);
  for (std::int32_t i = 0; i < steps; ++i) {
    StepInLanes<W>(b, mc_first, mc_second);
    if constexpr (kPlot) {
      const V2 centre = MassMoment(b, masses) * masses.reciprocal;
      const V4 x{b.sx[0], b.sx[1], b.sx[2], centre[0]};
      const V4 y{b.sy[0], b.sy[1], b.sy[2], centre[1]};
      if (simd::AllSet<4>((x > cells.x_low) & (x < cells.x_high) & (y > cells.y_low) &
                          (y < cells.y_high))) [[likely]]
        continue;
      const Points points = PointsOf(b, masses);
      if (!(hold && points == last)) {
        hold = PlotAll(points, put);
        last = points;
      }
      cells = CellsOf(points, hold && !masses.divide_always);
    }
  }
  b.StoreTo(p);
}

template <int W>
void RunInLanes(std::int32_t steps, PixelSink* put) {
  if (put == nullptr) {
    Steps<W, false>(steps, nullptr);
  } else {
    Steps<W, true>(steps, put);
  }
}

}  // namespace
}  // namespace tribody
