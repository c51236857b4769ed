// The lane-wise run (run_kernels.hpp), written once over vectors of doubles; included only
// by the run_<set>.cpp files (internal linkage: each file keeps its own copy built for its
// own instruction set).
#pragma once

#include <cstdint>
#include <type_traits>

#include "platform/simd/lanes.hpp"
#include "tribody/run_kernels.hpp"
#include "tribody/simulation.hpp"

namespace tribody {
namespace {

using V8 = simd::Doubles<8>;
using V4 = simd::Doubles<4>;
using V2 = simd::Doubles<2>;

// The state lives in the eight pair lanes: lane j works for body J(j) with the pull of body
// K(j) (bodies from 0 here), lanes 0..3 for each body's first term, lanes 4..7 for its
// second.
//   J: 0 1 2 0 | 0 1 2 0      K: 1 0 0 1 | 2 2 1 2
template <typename Body>
[[gnu::always_inline]] inline V8 BodyLanes(const Point* p, Body field) {
  const double b0 = field(p[0]), b1 = field(p[1]), b2 = field(p[2]);
  return V8{b0, b1, b2, b0, b0, b1, b2, b0};
}

// The K lanes from the J lanes.
[[gnu::always_inline]] inline V8 Others(V8 v) {
  return __builtin_shufflevector(v, v, 1, 0, 0, 1, 2, 2, 1, 2);
}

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

// With eight lanes a register: the bodies' quantities in the J lanes (a body's own in every
// lane of J = that body), and positions and velocities in the K lanes too, kept by the same
// operations, so that a step starts without moving lanes around.
struct EightLanes {
  V8 sx, sy, vx, vy, ax, ay;
  V8 kx, ky, kvx, kvy;
  V8 mc;  // M(K) C in each pair lane

  static EightLanes Of(const Point* p) {
    const V8 sx = BodyLanes(p, [](const Point& q) { return q.S.X; });
    const V8 sy = BodyLanes(p, [](const Point& q) { return q.S.Y; });
    const V8 vx = BodyLanes(p, [](const Point& q) { return q.V.X; });
    const V8 vy = BodyLanes(p, [](const Point& q) { return q.V.Y; });
    return {.sx = sx,
            .sy = sy,
            .vx = vx,
            .vy = vy,
            .ax = BodyLanes(p, [](const Point& q) { return q.A.X; }),
            .ay = BodyLanes(p, [](const Point& q) { return q.A.Y; }),
            .kx = Others(sx),
            .ky = Others(sy),
            .kvx = Others(vx),
            .kvy = Others(vy),
            .mc = Others(BodyLanes(p, [](const Point& q) { return q.M; })) * C};
  }

  void Step();
};

// Whether any lane of a or b is zero (either sign).
[[gnu::always_inline]] inline bool AnyZero(V8 a, V8 b) {
  const auto zero = (a == 0) | (b == 0);
  return !simd::AllSet<8>(zero == 0);
}

// Each body's acceleration, its two terms (lanes j and j + 4 of t) summed, in the J lanes
// and in the K lanes.
[[gnu::always_inline]] inline void SumTerms(V8 t, V8& a, V8& k) {
  a = t + __builtin_shufflevector(t, t, 4, 5, 6, 7, 0, 1, 2, 3);
  k = __builtin_shufflevector(t, t, 1, 0, 0, 1, 2, 2, 1, 2) +
      __builtin_shufflevector(t, t, 5, 4, 4, 5, 6, 6, 5, 6);
}

// One step, as AdvancePlain does it: A = second + (first + 0), then V, then S. The sum is
// taken as first + second, which is the same but for the sign of a zero sum (the plain
// order gives +0): only when some acceleration is zero is the +0 added.
[[gnu::always_inline]] inline void EightLanes::Step() {
  V8 tx, ty;
  Pull(sx, sy, kx, ky, mc, tx, ty);
  V8 kax, kay;
  SumTerms(tx, ax, kax);
  SumTerms(ty, ay, kay);
  if (AnyZero(ax, ay)) [[unlikely]] {
    ax = ax + V8{};
    ay = ay + V8{};
    kax = kax + V8{};
    kay = kay + V8{};
  }
  vx = ax * STP + vx;
  vy = ay * STP + vy;
  sx = vx * STP + sx;
  sy = vy * STP + sy;
  kvx = kax * STP + kvx;
  kvy = kay * STP + kvy;
  kx = kvx * STP + kx;
  ky = kvy * STP + ky;
}

// With two or four lanes a register (where lanes do not move across a register cheaply):
// the bodies in J order once, bodies 1, 2, 3, then 1 again; each step takes each body's
// first and second terms apart, the other bodies moved into place first.
struct FourLanes {
  V4 sx, sy, vx, vy, ax, ay;
  V4 mc_first, mc_second;  // M(K) C of each body's first and second partner

  static V4 FirstOther(V4 v) { return __builtin_shufflevector(v, v, 1, 0, 0, 1); }
  static V4 SecondOther(V4 v) { return __builtin_shufflevector(v, v, 2, 2, 1, 2); }
  template <typename Body>
  static V4 Bodies(const Point* p, Body field) {
    const V8 lanes = BodyLanes(p, field);
    return __builtin_shufflevector(lanes, lanes, 0, 1, 2, 3);
  }

  static FourLanes Of(const Point* p) {
    const V4 m = Bodies(p, [](const Point& q) { return q.M; });
    return {.sx = Bodies(p, [](const Point& q) { return q.S.X; }),
            .sy = Bodies(p, [](const Point& q) { return q.S.Y; }),
            .vx = Bodies(p, [](const Point& q) { return q.V.X; }),
            .vy = Bodies(p, [](const Point& q) { return q.V.Y; }),
            .ax = Bodies(p, [](const Point& q) { return q.A.X; }),
            .ay = Bodies(p, [](const Point& q) { return q.A.Y; }),
            .mc_first = FirstOther(m) * C,
            .mc_second = SecondOther(m) * C};
  }

  // One step, as AdvancePlain does it: A = second + (first + 0), then V, then S.
  [[gnu::always_inline]] void Step() {
    V4 first_x, first_y, second_x, second_y;
    Pull(sx, sy, FirstOther(sx), FirstOther(sy), mc_first, first_x, first_y);
    Pull(sx, sy, SecondOther(sx), SecondOther(sy), mc_second, second_x, second_y);
    ax = second_x + (first_x + V4{});
    ay = second_y + (first_y + V4{});
    vx = ax * STP + vx;
    vy = ay * STP + vy;
    sx = vx * STP + sx;
    sy = vy * STP + sy;
  }
};

// Laid out for 4-double registers with each division level in as few of them as it can
// fill: the state and each level's quotients packed by their count, not by body.
//   positions, velocities, accelerations: [x0 x1 x2 y0] and [y1 y2]
//   the three unordered pairs (0 1), (0 2), (1 2): the distances [s01 s02 s12 s01], the
//   separations and their quotients by s [dx01 dx02 dx12 dy01] and [dy02 dy12]
//   the twelve terms (f: a body's first, s: its second): [fx0 fx1 fx2 fy0], [sx0 sx1 sx2 sy0]
//   and [fy1 fy2 sy1 sy2], so that the sums come out in the state's own packing.
// Body b of pair (a, b) pulls along S(a) - S(b), which is -(S(b) - S(a)) exactly but for a
// zero, where both are +0: its quotient by s is the negated one but for that zero.
struct PackedLanes {
  V4 s1, v1, a1;  // [x0 x1 x2 y0]
  V2 s2, v2, a2;  // [y1 y2]
  V4 mc1, mc2, mc3;  // M(K) C of the twelve terms

  static PackedLanes Of(const Point* p) {
    const double m0 = p[0].M * C, m1 = p[1].M * C, m2 = p[2].M * C;
    return {.s1 = V4{p[0].S.X, p[1].S.X, p[2].S.X, p[0].S.Y},
            .v1 = V4{p[0].V.X, p[1].V.X, p[2].V.X, p[0].V.Y},
            .a1 = V4{p[0].A.X, p[1].A.X, p[2].A.X, p[0].A.Y},
            .s2 = V2{p[1].S.Y, p[2].S.Y},
            .v2 = V2{p[1].V.Y, p[2].V.Y},
            .a2 = V2{p[1].A.Y, p[2].A.Y},
            .mc1 = V4{m1, m0, m0, m1},
            .mc2 = V4{m2, m2, m1, m2},
            .mc3 = V4{m0, m0, m2, m1}};
  }

  // The quotient of the pair's second body from the first's (see above).
  template <typename V>
  [[gnu::always_inline]] static V Reversed(V d, V q) {
    return simd::Select(d == V{}, V{}, -q);
  }

  // One step, as AdvancePlain does it: A = second + (first + 0), then V, then S.
  [[gnu::always_inline]] void Step() {
    const V4 late{s1[1], s1[2], s1[2], s2[0]};
    const V4 early{s1[0], s1[0], s1[1], s1[3]};
    const V4 d1 = late - early;                            // [dx01 dx02 dx12 dy01]
    const V2 d2 = V2{s2[1], s2[1]} - V2{s1[3], s2[0]};  // [dy02 dy12]
    const V4 dy{d1[3], d2[0], d2[1], d1[3]};
    const V4 s = simd::Sqrt<4>(d1 * d1 + dy * dy);  // lane 3 repeats lane 0
    const V4 q1 = d1 / V4{s[0], s[1], s[2], s[0]};
    const V2 q2 = d2 / V2{s[1], s[2]};
    const V4 r1 = Reversed(d1, q1);
    const V2 r2 = Reversed(d2, q2);
    const V4 sv1{s[0], s[0], s[1], s[0]};
    const V4 sv2{s[1], s[2], s[2], s[1]};
    const V4 sv3{s[0], s[1], s[2], s[2]};
    const V4 t1 = mc1 * V4{q1[0], r1[0], r1[1], q1[3]} / sv1 / sv1;  // [fx0 fx1 fx2 fy0]
    const V4 t2 = mc2 * V4{q1[1], q1[2], r1[2], q2[0]} / sv2 / sv2;  // [sx0 sx1 sx2 sy0]
    const V4 t3 = mc3 * V4{r1[3], r2[0], q2[1], r2[1]} / sv3 / sv3;  // [fy1 fy2 sy1 sy2]
    a1 = t2 + (t1 + V4{});
    a2 = V2{t3[2], t3[3]} + (V2{t3[0], t3[1]} + V2{});
    v1 = a1 * STP + v1;
    v2 = a2 * STP + v2;
    s1 = v1 * STP + s1;
    s2 = v2 * STP + s2;
  }
};

// rt::RoundHalfEven in every lane, its compares and its arithmetic.
[[gnu::always_inline]] inline V4 RoundHalfEven(V4 x) {
  const V4 two52 = simd::Broadcast<V4>(4503599627370496.0);
  const auto moderate = (x > -two52) & (x < two52);
  const V4 rounded = simd::Select(x >= V4{}, (x + two52) - two52, (x - two52) + two52);
  return simd::Select(moderate, rounded, x);
}

// The bodies' positions as a state holds them (lanes 0..2 hold bodies 1..3).
template <typename V>
struct Positions {
  V sx, sy;
  double X(int body) const { return sx[body]; }
  double Y(int body) const { return sy[body]; }
};

// The same, packed: [x0 x1 x2 y0] and [y1 y2].
struct PackedPositions {
  V4 s1;
  V2 s2;
  double X(int body) const { return s1[body]; }
  double Y(int body) const { return body == 0 ? s1[3] : s2[body - 1]; }
};

template <typename State>
[[gnu::always_inline]] inline auto PositionsOf(const State& b) {
  return Positions<decltype(b.sx)>{b.sx, b.sy};
}

[[gnu::always_inline]] inline PackedPositions PositionsOf(const PackedLanes& b) {
  return {b.s1, b.s2};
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
template <typename Bodies>
[[gnu::always_inline]] inline V2 MassMoment(const Bodies& b, const Masses& m) {
  V2 e = V2{b.X(0), b.Y(0)} * m.of[0] + V2{};
  e = V2{b.X(1), b.Y(1)} * m.of[1] + e;
  return V2{b.X(2), b.Y(2)} * m.of[2] + e;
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
template <typename Bodies>
inline Points PointsOf(const Bodies& b, const Masses& masses) {
  const V2 e = MassMoment(b, masses);
  V2 centre = e * masses.reciprocal;
  V4 x = RoundHalfEven(V4{b.X(0), b.X(1), b.X(2), centre[0]});
  V4 y = RoundHalfEven(V4{b.Y(0), b.Y(1), b.Y(2), centre[1]});
  if (masses.divide_always || !RoundsAlike(centre, V2{x[3], y[3]})) {
    centre = e / V2{masses.total, masses.total};
    x = RoundHalfEven(V4{x[0], x[1], x[2], centre[0]});
    y = RoundHalfEven(V4{y[0], y[1], y[2], centre[1]});
  }
  return {x, y};
}

// A point that does not fit 16 bits is never handed on: it stands as (kOff, kOff), so that
// it compares equal to itself however far it moves.
constexpr double kOff = 1e9;

[[gnu::always_inline]] inline Points OnSurface(Points p) {
  const auto fits = (p.x >= -32768.0) & (p.x <= 32767.0) & (p.y >= -32768.0) & (p.y <= 32767.0);
  return {simd::Select(fits, p.x, V4{} + kOff), simd::Select(fits, p.y, V4{} + kOff)};
}

// Whether no two of the points on the surface lie on one pixel, so that after they are
// plotted each pixel holds its own point's colour. Every unordered pair is a lane of one of
// the two rotations.
[[gnu::always_inline]] inline bool Distinct(const Points& p) {
  const V4 x1 = __builtin_shufflevector(p.x, p.x, 1, 2, 3, 0);
  const V4 y1 = __builtin_shufflevector(p.y, p.y, 1, 2, 3, 0);
  const V4 x2 = __builtin_shufflevector(p.x, p.x, 2, 3, 0, 1);
  const V4 y2 = __builtin_shufflevector(p.y, p.y, 2, 3, 0, 1);
  const auto same = ((p.x == x1) & (p.y == y1)) | ((p.x == x2) & (p.y == y2));
  return simd::AllSet<4>((same & (p.x != kOff)) == 0);
}

// The steps whose points are to be handed on, queued so that a step that plots makes no
// call (which would move the state out of registers); handed on in order, a queue at a time.
class PlotQueue {
 public:
  explicit PlotQueue(PixelSink* put) : put_(put) {}

  [[gnu::always_inline]] void Push(const Points& points) {
    queued_[size_++] = points;
    if (size_ == kCapacity) [[unlikely]]
      HandOn();
  }

  // Each queued step's points on the surface, in order, to `put`.
  [[gnu::noinline]] void HandOn() {
    constexpr std::uint16_t kColour[4] = {2, 3, 4, kCentreColour};
    for (int i = 0; i < size_; ++i) {
      for (int k = 0; k < 4; ++k) {
        const double x = queued_[i].x[k], y = queued_[i].y[k];
        if (x != kOff)
          put_(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), kColour[k]);
      }
    }
    size_ = 0;
  }

 private:
  static constexpr int kCapacity = 64;
  PixelSink* put_;
  int size_ = 0;
  Points queued_[kCapacity];
};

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

// The bodies back into P, from either state (lanes 0..2 hold bodies 1..3).
inline void StoreBodies(const PackedLanes& b, Point* p) {
  const PackedPositions s = PositionsOf(b), v{b.v1, b.v2}, a{b.a1, b.a2};
  for (int j = 0; j < 3; ++j)
    p[j] = {.M = p[j].M, .S = {s.X(j), s.Y(j)}, .V = {v.X(j), v.Y(j)}, .A = {a.X(j), a.Y(j)}};
}

template <typename State>
void StoreBodies(const State& b, Point* p) {
  for (int j = 0; j < 3; ++j)
    p[j] = {.M = p[j].M,
            .S = {b.sx[j], b.sy[j]},
            .V = {b.vx[j], b.vy[j]},
            .A = {b.ax[j], b.ay[j]}};
}

template <typename State, bool kPlot>
void Steps(std::int32_t steps, PixelSink* put) {
  Point* p = P.data();
  State b = State::Of(p);
  const Masses masses{{V2{p[0].M, p[0].M}, V2{p[1].M, p[1].M}, V2{p[2].M, p[2].M}}, TotalMass(p)};
  // The pixels of the last step handed on, and whether each still holds its point's colour:
  // then a step with the very same pixels changes nothing and is not handed on.
  Points last{};
  bool hold = false;
  Cells cells = CellsOf(last, hold);
  PlotQueue queue(put);
  auto plot = [&](const auto& s) __attribute__((always_inline)) {
    const V2 centre = MassMoment(s, masses) * masses.reciprocal;
    const V4 x{s.X(0), s.X(1), s.X(2), centre[0]};
    const V4 y{s.Y(0), s.Y(1), s.Y(2), centre[1]};
    if (simd::AllSet<4>((x > cells.x_low) & (x < cells.x_high) & (y > cells.y_low) &
                        (y < cells.y_high))) [[likely]]
      return;
    const Points points = PointsOf(s, masses);
    const Points plotted = OnSurface(points);
    if (!(hold && plotted == last)) {
      queue.Push(plotted);
      last = plotted;
      hold = Distinct(plotted);
    }
    cells = CellsOf(points, hold && !masses.divide_always);
  };
  if constexpr (!kPlot) {
    for (std::int32_t i = 0; i < steps; ++i) b.Step();
  } else if (masses.divide_always) {
    // Every plot divides, and may trap: each before the next step, as in the plain order.
    for (std::int32_t i = 0; i < steps; ++i) {
      b.Step();
      plot(PositionsOf(b));
    }
  } else {
    // Each step's points are looked at while the next step is worked out: the branch that
    // skips them comes after that step's arithmetic, so a mispredicted one discards none of it.
    if (steps > 0) b.Step();
    for (std::int32_t i = 1; i < steps; ++i) {
      const auto seen = PositionsOf(b);
      b.Step();
      plot(seen);
    }
    if (steps > 0) plot(PositionsOf(b));
  }
  queue.HandOn();
  StoreBodies(b, p);
}

// State: EightLanes where a register holds eight doubles, FourLanes or PackedLanes else.
template <typename State>
void RunInLanes(std::int32_t steps, PixelSink* put) {
  if (put == nullptr) {
    Steps<State, false>(steps, nullptr);
  } else {
    Steps<State, true>(steps, put);
  }
}

}  // namespace
}  // namespace tribody
