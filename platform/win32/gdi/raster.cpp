// FillRect, SetPixel, GetPixel and Pie: the software rasterizer.
//
// Pie works on doubled coordinates so that every test is exact integer arithmetic (no
// floating-point exception can arise, whatever the coordinates): the box (L, T, R, B) has
// the doubled centre (L + R, T + B) and doubled semi-axes A = R - L, B = B - T; pixel (x, y)
// has the doubled centre (2x + 1, 2y + 1), and it is inside the ellipse when
// dx^2 B^2 + dy^2 A^2 <= A^2 B^2 for its doubled offsets dx, dy from the centre.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/win32/gdi/gdi.hpp"
#include "platform/win32/gdi/gdi_internal.hpp"

namespace win32 {
namespace {

using detail::Target;
using i64 = std::int64_t;
__extension__ typedef __int128 i128;
__extension__ typedef unsigned __int128 u128;

constexpr i64 FloorHalf(i64 v) { return v >= 0 ? v / 2 : -((1 - v) / 2); }
constexpr i64 CeilHalf(i64 v) { return -FloorHalf(-v); }

struct Span {
  i64 lo = 1;
  i64 hi = 0;
  bool Empty() const { return lo > hi; }
  bool Has(i64 x) const { return lo <= x && x <= hi; }
};

// Rows of the ellipse, asked for in order of increasing y: each row starts from the
// previous row's half-width and steps it a little (rows change it by a few pixels at most
// but at the very top and bottom of a flat ellipse, where one square root finds it).
class EllipseRows {
 public:
  EllipseRows(i64 left, i64 top, i64 right, i64 bottom)
      : cx2_(left + right), cy2_(top + bottom), a2_(right - left), b2_(bottom - top),
        small_(a2_ < 32768 && b2_ < 32768) {}

  i64 cx2() const { return cx2_; }
  i64 cy2() const { return cy2_; }
  i64 a2() const { return a2_; }
  i64 b2() const { return b2_; }

  // Pixels of row y whose centres lie inside the ellipse.
  [[gnu::always_inline]] Span Row(i64 y) {
    i64 dy = 2 * y + 1 - cy2_;
    if (dy < 0) dy = -dy;
    if (dy > b2_) return Span{};
    const i64 t = small_ ? MaxOffset<std::uint64_t>(dy) : MaxOffset<u128>(dy);
    return Span{CeilHalf(cx2_ - 1 - t), FloorHalf(cx2_ - 1 + t)};
  }

 private:
  // The largest t >= 0 with t^2 B^2 <= A^2 (B^2 - dy^2): the doubled half-width of row dy.
  // U holds every product exactly: 64 bits while A, B < 2^15, else 128 bits.
  template <typename U>
  i64 MaxOffset(i64 dy) {
    const U a = static_cast<U>(a2_), b = static_cast<U>(b2_), d = static_cast<U>(dy);
    const U bb = b * b, rest = bb - d * d, n = a * a * rest;
    const auto fits = [&](i64 t) { return static_cast<U>(t) * static_cast<U>(t) * bb <= n; };
    i64 t = last_;
    int steps = 0;
    while (t < a2_ && fits(t + 1) && steps < 8) ++t, ++steps;
    while (t > 0 && !fits(t) && steps < 8) --t, ++steps;
    if (steps == 8) {
      t = static_cast<i64>(static_cast<double>(a2_) * std::sqrt(static_cast<double>(rest)) /
                           static_cast<double>(b2_));
      t = std::clamp<i64>(t, 0, a2_);
      while (t < a2_ && fits(t + 1)) ++t;
      while (t > 0 && !fits(t)) --t;
    }
    last_ = t;
    return t;
  }

  i64 cx2_, cy2_, a2_, b2_;
  bool small_;
  i64 last_ = 0;
};

// The sector from radial u counterclockwise on the screen to radial v (doubled offsets from
// the centre, y downward). "Counterclockwise on the screen" is counterclockwise with y up,
// so the tests use the cross product of the flipped vectors: m(a, b) = a.y b.x - a.x b.y.
class Sector {
 public:
  Sector(i64 ux, i64 uy, i64 vx, i64 vy) : ux_(ux), uy_(uy), vx_(vx), vy_(vy) {
    const i128 uv = M(ux_, uy_, vx_, vy_);
    const i128 dot = static_cast<i128>(ux_) * vx_ + static_cast<i128>(uy_) * vy_;
    whole_ = (ux_ == 0 && uy_ == 0) || (vx_ == 0 && vy_ == 0) || (uv == 0 && dot > 0);
    convex_ = uv >= 0;
  }
  bool whole() const { return whole_; }
  bool convex() const { return convex_; }
  i64 ux() const { return ux_; }
  i64 uy() const { return uy_; }
  i64 vx() const { return vx_; }
  i64 vy() const { return vy_; }

  bool Contains(i64 px, i64 py) const {
    if (whole_) return true;
    if (convex_) return M(ux_, uy_, px, py) >= 0 && M(px, py, vx_, vy_) >= 0;
    return !(M(vx_, vy_, px, py) > 0 && M(px, py, ux_, uy_) > 0);
  }

 private:
  static i128 M(i64 ax, i64 ay, i64 bx, i64 by) {
    return static_cast<i128>(ay) * bx - static_cast<i128>(ax) * by;
  }
  i64 ux_, uy_, vx_, vy_;
  bool whole_ = true;
  bool convex_ = true;
};

struct Paint {
  bool pen;
  std::uint32_t pen_pixel;
  bool brush;
  std::uint32_t brush_pixel;
};

// Writes [x0, x1] (inclusive, unclipped) of row y with one colour, clipped to the surface.
inline void PutRun(const PixelSurface& s, i64 y, i64 x0, i64 x1, std::uint32_t pixel) {
  x0 = std::max<i64>(x0, 0);
  x1 = std::min<i64>(x1, s.width - 1);
  if (x0 > x1) return;
  detail::FillSpan(s, static_cast<std::int32_t>(y), static_cast<std::int32_t>(x0),
                   static_cast<std::int32_t>(x1 + 1), pixel);
  detail::CountRasterSteps(x1 - x0 + 1);
}

// One colour for outline and interior (every Circle): rows come in mirrored pairs about
// the centre, so each span is found once, for the rows of the upper half that are on the
// surface or whose mirror is (two ranges, walked as one where they meet).
void WholeEllipseOneColour(const PixelSurface& s, EllipseRows& e, i64 top, i64 y0, i64 y1,
                           std::uint32_t pixel) {
  const i64 cy2 = e.cy2();
  const i64 middle = FloorHalf(cy2 - 1);  // the last row whose centre is not below the centre
  const auto pairs = [&](i64 first, i64 last) {
    detail::CountRasterSteps(std::max<i64>(0, last - first + 1));
    for (i64 y = first; y <= last; ++y) {
      const Span span = e.Row(y);
      if (span.Empty()) continue;
      if (y >= y0 && y <= y1) PutRun(s, y, span.lo, span.hi, pixel);
      const i64 mirror = cy2 - 1 - y;
      if (mirror != y && mirror >= y0 && mirror <= y1) PutRun(s, mirror, span.lo, span.hi, pixel);
    }
  };
  const i64 a0 = std::max(top, y0), a1 = std::min(middle, y1);  // on the surface
  const i64 b0 = std::max(top, cy2 - 1 - y1), b1 = std::min(middle, cy2 - 1 - y0);  // mirrored
  if (a0 > a1 || b0 > b1 || (a0 <= b1 + 1 && b0 <= a1 + 1)) {
    pairs(a0 > a1 ? b0 : (b0 > b1 ? a0 : std::min(a0, b0)),
          a0 > a1 ? b1 : (b0 > b1 ? a1 : std::max(a1, b1)));
  } else {
    pairs(a0, a1);
    pairs(b0, b1);
  }
}

void WholeEllipse(const PixelSurface& s, EllipseRows& e, i64 y0, i64 y1, const Paint& p) {
  const bool one_colour = p.pen && p.brush && p.pen_pixel == p.brush_pixel;
  detail::CountRasterSteps(y1 - y0 + 1);
  Span up = e.Row(y0 - 1);
  Span cur = e.Row(y0);
  for (i64 y = y0; y <= y1; ++y) {
    const Span down = e.Row(y + 1);
    if (!cur.Empty()) {
      if (one_colour) {
        PutRun(s, y, cur.lo, cur.hi, p.pen_pixel);
      } else {
        i64 il = cur.lo + 1, ir = cur.hi - 1;
        if (up.Empty() || down.Empty()) {
          il = 1;
          ir = 0;
        } else {
          il = std::max({il, up.lo, down.lo});
          ir = std::min({ir, up.hi, down.hi});
        }
        if (il > ir) {
          if (p.pen) PutRun(s, y, cur.lo, cur.hi, p.pen_pixel);
        } else {
          if (p.pen) {
            PutRun(s, y, cur.lo, il - 1, p.pen_pixel);
            PutRun(s, y, ir + 1, cur.hi, p.pen_pixel);
          }
          if (p.brush) PutRun(s, y, il, ir, p.brush_pixel);
        }
      }
    }
    up = cur;
    cur = down;
  }
}

// The digital line of the all-octant Bresenham walk from (x0, y0) in direction (dx, dy)
// (err = |dx| - |dy|; each step moves x while 2 err > -|dy| and y while 2 err < |dx|), in
// closed form: step k moves k pixels along the major axis and Minor(k) along the other, so
// any step is found without walking to it.
class DigitalRay {
 public:
  DigitalRay(i64 x0, i64 y0, i64 dx, i64 dy)
      : x0_(x0), y0_(y0), ax_(std::llabs(dx)), ay_(std::llabs(dy)), sx_(Sign(dx)), sy_(Sign(dy)),
        x_major_(ax_ >= ay_) {}

  i64 X(i64 k) const { return x0_ + sx_ * (x_major_ ? k : Minor(k)); }
  i64 Y(i64 k) const { return y0_ + sy_ * (x_major_ ? Minor(k) : k); }

  // The steps k >= 0 whose pixel lies on a w x h surface: an interval, as both coordinates
  // move monotonically with k. Empty when lo > hi.
  void OnSurface(i64 w, i64 h, i64& lo, i64& hi) const {
    lo = 0;
    hi = std::numeric_limits<std::int32_t>::max() * i64{4};  // beyond any pixel of an s32 box
    Clip(x_major_ ? sx_ : 0, x0_, w, lo, hi);
    Clip(x_major_ ? 0 : sy_, y0_, h, lo, hi);
    if (lo > hi) return;
    // The minor coordinate: binary searches over the monotone Minor(k).
    const auto minor = [&](i64 k) { return x_major_ ? Y(k) : X(k); };
    const i64 s = x_major_ ? sy_ : sx_, limit = x_major_ ? h : w;
    const auto in_range = [&](i64 v) { return v >= 0 && v < limit; };
    const auto passed_low = [&](i64 k) { return s >= 0 ? minor(k) >= 0 : minor(k) < limit; };
    const auto passed_high = [&](i64 k) { return s >= 0 ? minor(k) >= limit : minor(k) < 0; };
    lo = FirstTrue(lo, hi, passed_low);
    hi = FirstTrue(lo, hi, passed_high) - 1;
    if (lo <= hi && !in_range(minor(lo))) hi = lo - 1;
  }

  // The first k in [lo, hi] for which `pred` holds (hi + 1 if none), for a `pred` that,
  // once true, stays true.
  template <typename Pred>
  static i64 FirstTrue(i64 lo, i64 hi, Pred pred) {
    i64 end = hi + 1;
    while (lo < end) {
      const i64 mid = lo + (end - lo) / 2;
      if (pred(mid)) {
        end = mid;
      } else {
        lo = mid + 1;
      }
    }
    return lo;
  }

 private:
  static i64 Sign(i64 v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }
  static i64 CeilDiv(i128 a, i128 b) { return static_cast<i64>(a >= 0 ? (a + b - 1) / b : a / b); }

  // Minor-axis steps among the first k: max(0, ceil((2 k minor - major) / (2 major))).
  i64 Minor(i64 k) const {
    const i64 major = x_major_ ? ax_ : ay_, minor = x_major_ ? ay_ : ax_;
    if (major == 0) return 0;
    return std::max<i64>(0, CeilDiv(2 * static_cast<i128>(k) * minor - major, i128{2} * major));
  }

  // Narrows [lo, hi] to the k with 0 <= start + s k < size, for the major axis (s != 0).
  static void Clip(i64 s, i64 start, i64 size, i64& lo, i64& hi) {
    if (s > 0) {
      lo = std::max(lo, -start);
      hi = std::min(hi, size - 1 - start);
    } else if (s < 0) {
      lo = std::max(lo, start - (size - 1));
      hi = std::min(hi, start);
    }
  }

  i64 x0_, y0_, ax_, ay_, sx_, sy_;
  bool x_major_;
};

// The one radius of a whole ellipse: the line from the centre pixel in direction (dx, dy)
// (doubled offsets), up to the first of its pixels outside the ellipse. Only its steps on
// the surface are visited: the first step outside is found by a binary search (whether a
// step's pixel is inside can only change once along the line, as both of its offsets from
// the centre grow with the step).
void Radius(const PixelSurface& s, EllipseRows& e, i64 dx, i64 dy, std::uint32_t pixel) {
  if (dx == 0 && dy == 0) return;
  const DigitalRay ray(FloorHalf(e.cx2()), FloorHalf(e.cy2()), dx, dy);
  i64 lo = 0, hi = 0;
  ray.OnSurface(s.width, s.height, lo, hi);
  if (lo > hi) return;
  const auto outside = [&](i64 k) { return !e.Row(ray.Y(k)).Has(ray.X(k)); };
  const i64 reach = std::max(e.a2(), e.b2()) + 2;  // every step from here on is outside
  hi = std::min(hi, DigitalRay::FirstTrue(0, reach, outside) - 1);
  for (i64 k = lo; k <= hi; ++k) s.Row(static_cast<std::int32_t>(ray.Y(k)))[ray.X(k)] = pixel;
  detail::CountRasterSteps(hi >= lo ? hi - lo + 1 : 0);
}

// Up to eight runs of pixels of one row, in order, disjoint: what a row of a sector is made
// of (a row of the ellipse cut by one or two half-planes), and the sets derived from it.
struct Runs {
  std::array<Span, 8> run{};
  int count = 0;

  void Add(i64 lo, i64 hi) {
    if (lo <= hi) run[static_cast<std::size_t>(count++)] = Span{lo, hi};
  }
  const Span* begin() const { return run.data(); }
  const Span* end() const { return run.data() + count; }
};

Runs Intersection(const Runs& a, const Runs& b) {
  Runs out;
  for (const Span& p : a)
    for (const Span& q : b) out.Add(std::max(p.lo, q.lo), std::min(p.hi, q.hi));
  return out;
}

// Each run less its two end pixels: the pixels whose left and right neighbours are in the set.
Runs Shrunk(const Runs& a) {
  Runs out;
  for (const Span& p : a) out.Add(p.lo + 1, p.hi - 1);
  return out;
}

Runs Difference(const Runs& a, const Runs& b) {
  Runs out;
  for (const Span& p : a) {
    i64 from = p.lo;
    for (const Span& q : b) {
      if (q.hi < from || q.lo > p.hi) continue;
      out.Add(from, q.lo - 1);
      from = q.hi + 1;
    }
    out.Add(from, p.hi);
  }
  return out;
}

// The pixels x of row y inside the ellipse and the sector, as runs: each side of the sector
// is a half-plane, which cuts a row at one x found by exact division.
class SectorRows {
 public:
  SectorRows(EllipseRows& e, const Sector& sector) : e_(e), sector_(sector) {}

  Runs Row(i64 y) {
    Runs span;
    const Span row = e_.Row(y);
    span.Add(row.lo, row.hi);
    if (span.count == 0) return span;
    const i128 py = 2 * static_cast<i128>(y) + 1 - e_.cy2();
    const Sector& c = sector_;
    Runs sides;
    if (c.convex()) {
      const Span a = AtLeast(c.uy(), c.ux() * py), b = AtLeast(-i128{c.vy()}, -c.vx() * py);
      sides.Add(std::max(a.lo, b.lo), std::min(a.hi, b.hi));
    } else {
      // Everything but the open wedge from v to u.
      const Span a = AtLeast(c.vy(), c.vx() * py + 1), b = AtLeast(-i128{c.uy()}, -c.ux() * py + 1);
      const i64 lo = std::max(a.lo, b.lo), hi = std::min(a.hi, b.hi);
      if (lo > hi) {
        sides.Add(kFar.lo, kFar.hi);
      } else {
        sides.Add(kFar.lo, lo - 1);
        sides.Add(hi + 1, kFar.hi);
      }
    }
    return Intersection(span, sides);
  }

 private:
  static constexpr Span kFar{-(i64{1} << 40), i64{1} << 40};  // beyond every ellipse

  static i128 FloorDiv(i128 a, i128 b) {
    const i128 q = a / b;
    return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
  }
  static i64 Clamped(i128 v) {
    return static_cast<i64>(std::clamp<i128>(v, 2 * i128{kFar.lo}, 2 * i128{kFar.hi}));
  }

  // The x whose pixel centre px = 2 x + 1 - cx2 has a px >= b.
  Span AtLeast(i128 a, i128 b) const {
    if (a == 0) return b <= 0 ? kFar : Span{};
    if (a > 0) return Span{CeilHalf(Clamped(-FloorDiv(-b, a)) - 1 + e_.cx2()), kFar.hi};
    return Span{kFar.lo, FloorHalf(Clamped(FloorDiv(b, a)) - 1 + e_.cx2())};
  }

  EllipseRows& e_;
  const Sector& sector_;
};

// A sector: its pixels with a 4-neighbour outside it are the outline, the rest the
// interior. Row by row as runs, so a row costs its runs, not its width.
void SectorOfEllipse(const PixelSurface& s, EllipseRows& e, const Sector& sector, i64 y0,
                     i64 y1, const Paint& p) {
  SectorRows rows(e, sector);
  Runs up = rows.Row(y0 - 1);
  Runs cur = rows.Row(y0);
  detail::CountRasterSteps(y1 - y0 + 1);
  for (i64 y = y0; y <= y1; ++y) {
    const Runs down = rows.Row(y + 1);
    const Runs interior = Intersection(Intersection(Shrunk(cur), up), down);
    if (p.pen)
      for (const Span& r : Difference(cur, interior)) PutRun(s, y, r.lo, r.hi, p.pen_pixel);
    if (p.brush)
      for (const Span& r : interior) PutRun(s, y, r.lo, r.hi, p.brush_pixel);
    up = cur;
    cur = down;
  }
}

// A row of n pixels of one value, to compare rows with.
const std::uint32_t* RowOf(std::uint32_t pixel, std::size_t n) {
  static std::vector<std::uint32_t> row;
  if (row.size() < n || (!row.empty() && row[0] != pixel)) row.assign(std::max(n, row.size()), pixel);
  return row.data();
}

// Fills [l, r) x [top, b) of a bitmap that keeps its changes, writing and marking in each row
// only the pixels from the first to the last that differ: clearing a frame that little
// changed marks only the rows where something was drawn.
void FillWhereDifferent(Target& t, std::int32_t l, std::int32_t top, std::int32_t r,
                        std::int32_t b, std::uint32_t pixel) {
  const PixelSurface& s = t.surface();
  const std::size_t n = static_cast<std::size_t>(r - l);
  const std::uint32_t* same = RowOf(pixel, n);
  for (std::int32_t y = top; y < b; ++y) {
    std::uint32_t* row = s.Row(y) + l;
    if (std::memcmp(row, same, n * sizeof(std::uint32_t)) == 0) continue;
    std::size_t first = 0, last = n - 1;
    while (row[first] == pixel) ++first;
    while (row[last] == pixel) --last;
    detail::FillPixels(row + first, static_cast<std::ptrdiff_t>(last + 1 - first), pixel);
    t.Changed(l + static_cast<std::int32_t>(first), y, l + static_cast<std::int32_t>(last + 1),
              y + 1);
  }
}

// Fills a bitmap whole again with the value of its last whole fill: only what was drawn
// since needs overwriting.
void FillWhatWasDrawn(const PixelSurface& s, detail::ChangedRows& changes, std::uint32_t pixel) {
  changes.WrittenSinceFill().ForEach(0, s.height, [&](std::int32_t y, std::int32_t l, std::int32_t r) {
    detail::FillSpan(s, y, l, r, pixel);
    changes.MarkForCopy(l, y, r);
  });
}

}  // namespace

std::int32_t FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  Target t(hdc);
  if (!t.valid() || rect == nullptr) return 0;
  std::uint32_t pixel;
  if (!detail::BrushPixel(brush, pixel)) return 1;
  const PixelSurface& s = t.surface();
  const std::int32_t l = std::max(rect->left, 0), r = std::min(rect->right, s.width);
  const std::int32_t top = std::max(rect->top, 0), b = std::min(rect->bottom, s.height);
  if (l >= r || top >= b) return 1;
  if (detail::ChangedRows* changes = t.changes(); changes != nullptr) {
    const bool whole = l == 0 && top == 0 && r == s.width && b == s.height;
    if (whole && changes->FilledWith(pixel)) {
      FillWhatWasDrawn(s, *changes, pixel);
    } else {
      FillWhereDifferent(t, l, top, r, b, pixel);
    }
    if (whole) changes->Filled(pixel);
    return 1;
  }
  if (l == 0 && r == s.width && s.stride == s.width) {
    detail::FillPixels(s.Row(top), s.Row(b) - s.Row(top), pixel);
  } else {
    for (std::int32_t y = top; y < b; ++y) detail::FillSpan(s, y, l, r, pixel);
  }
  t.Changed(l, top, r, b);
  return 1;
}

COLORREF SetPixel(HDC hdc, std::int32_t x, std::int32_t y, COLORREF color) {
  Target t(hdc);
  const PixelSurface& s = t.surface();
  if (!t.valid() || x < 0 || y < 0 || x >= s.width || y >= s.height) return CLR_INVALID;
  s.Row(y)[x] = PixelFromColor(color & 0xFFFFFFu);
  t.Changed(x, y, x + 1, y + 1);
  return color & 0xFFFFFFu;
}

COLORREF GetPixel(HDC hdc, std::int32_t x, std::int32_t y) {
  Target t(hdc);
  const PixelSurface& s = t.surface();
  if (!t.valid() || x < 0 || y < 0 || x >= s.width || y >= s.height) return CLR_INVALID;
  return ColorFromPixel(s.Row(y)[x] & 0xFFFFFFu);
}

BOOL Pie(HDC hdc, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
         std::int32_t xr1, std::int32_t yr1, std::int32_t xr2, std::int32_t yr2) {
  Target t(hdc);
  if (!t.valid()) return FALSE;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const PixelSurface& s = t.surface();
  if (left == right || top == bottom || s.Empty()) return TRUE;

  Paint paint{};
  paint.pen = detail::PenPixel(t.dc().pen, paint.pen_pixel);
  paint.brush = detail::BrushPixel(t.dc().brush, paint.brush_pixel);
  if (!paint.pen && !paint.brush) return TRUE;

  const i64 y0 = std::max<i64>(top, 0), y1 = std::min<i64>(bottom - 1, s.height - 1);
  if (y0 > y1 || right <= 0 || left >= s.width) return TRUE;

  EllipseRows ellipse(left, top, right, bottom);
  const i64 ux = 2 * static_cast<i64>(xr1) - ellipse.cx2(), uy = 2 * static_cast<i64>(yr1) - ellipse.cy2();
  const i64 vx = 2 * static_cast<i64>(xr2) - ellipse.cx2(), vy = 2 * static_cast<i64>(yr2) - ellipse.cy2();
  const Sector sector(ux, uy, vx, vy);
  if (sector.whole() && paint.pen && paint.brush && paint.pen_pixel == paint.brush_pixel) {
    WholeEllipseOneColour(s, ellipse, top, y0, y1, paint.pen_pixel);
  } else if (sector.whole()) {
    WholeEllipse(s, ellipse, y0, y1, paint);
    if (paint.pen && !(paint.brush && paint.brush_pixel == paint.pen_pixel))
      Radius(s, ellipse, ux, uy, paint.pen_pixel);
  } else {
    SectorOfEllipse(s, ellipse, sector, y0, y1, paint);
  }
  t.Changed(std::max(left, 0), static_cast<std::int32_t>(y0), std::min(right, s.width),
            static_cast<std::int32_t>(y1 + 1));
  return TRUE;
}

}  // namespace win32
