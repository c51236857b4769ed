// BitBlt, StretchBlt, GdiTransparentBlt and GdiAlphaBlend.
//
// Equal sizes copy 1:1 row by row (the key-colour copy in SIMD lanes, key_copy.hpp); a
// plain or key-colour copy from a bitmap into a window that repeats the window's last copy
// copies and presents only the rows that changed in the bitmap since (changed_rows.hpp);
// different sizes map each destination pixel centre to the nearest
// source pixel: xs + floor((2 i + 1) ws / (2 wd)). Both rectangles are clipped to their
// surfaces; source pixels outside the source surface are not drawn.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/win32/gdi/gdi.hpp"
#include "platform/win32/gdi/gdi_internal.hpp"
#include "platform/win32/gdi/key_copy.hpp"

namespace win32 {
namespace {

using detail::Target;
using i64 = std::int64_t;
constexpr std::uint32_t kRgb = 0x00FFFFFFu;

// d' = round((s a + d (255 - a)) / 255) for t = s a + d (255 - a) in 0..65025: exact, and a
// tie cannot occur (255 is odd).
constexpr std::uint32_t Div255Round(std::uint32_t t) {
  t += 128;
  return (t + (t >> 8)) >> 8;
}

// Ops that give the same destination when repeated over the same source pixels have a
// record key (the key pixel, or none): a window filled by one can be brought up to date
// from the changed rows alone.
struct CopyOp {
  std::uint32_t record_key() const { return detail::PresentedCopy::kNoKey; }
  void Row(const std::uint32_t* s, std::uint32_t* d, i64 n) const {
    for (i64 i = 0; i < n; ++i) d[i] = s[i] & kRgb;
  }
  void Pixel(std::uint32_t s, std::uint32_t& d) const { d = s & kRgb; }
};

struct KeyOp {
  std::uint32_t key;  // pixel value of the key colour
  std::uint32_t record_key() const { return key; }
  void Row(const std::uint32_t* s, std::uint32_t* d, i64 n) const { CopyRowWithKey(s, d, n, key); }
  void Pixel(std::uint32_t s, std::uint32_t& d) const {
    s &= kRgb;
    if (s != key) d = s;
  }
};

struct BlendOp {
  std::uint32_t a;  // 0..255
  void Row(const std::uint32_t* s, std::uint32_t* d, i64 n) const {
    for (i64 i = 0; i < n; ++i) Pixel(s[i], d[i]);
  }
  void Pixel(std::uint32_t s, std::uint32_t& d) const {
    const std::uint32_t b = 255 - a;
    std::uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
      const std::uint32_t sc = (s >> shift) & 0xFFu, dc = (d >> shift) & 0xFFu;
      out |= Div255Round(sc * a + dc * b) << shift;
    }
    d = out;
  }
};

// One row of a 1:1 copy where source and destination may overlap in the same row.
template <typename Op>
void OverlappingRow(const Op& op, const std::uint32_t* s, std::uint32_t* d, i64 n) {
  if (d > s && d < s + n) {
    for (i64 i = n - 1; i >= 0; --i) op.Pixel(s[i], d[i]);
  } else {
    for (i64 i = 0; i < n; ++i) op.Pixel(s[i], d[i]);
  }
}

// Clips the common rectangle of a 1:1 copy against both surfaces; false when none is left.
bool ClipOneToOne(const PixelSurface& ds, const PixelSurface& ss, i64& xd, i64& yd, i64& xs,
                  i64& ys, i64& w, i64& h) {
  i64 shift = std::max<i64>({0, -xd, -xs});
  xd += shift, xs += shift, w -= shift;
  shift = std::max<i64>({0, -yd, -ys});
  yd += shift, ys += shift, h -= shift;
  w = std::min<i64>({w, ds.width - xd, ss.width - xs});
  h = std::min<i64>({h, ds.height - yd, ss.height - ys});
  return w > 0 && h > 0;
}

template <typename Op>
void OneToOne(const Op& op, Target& dt, const PixelSurface& ds, const PixelSurface& ss, i64 xd,
              i64 yd, i64 xs, i64 ys, i64 w, i64 h) {
  if (!ClipOneToOne(ds, ss, xd, yd, xs, ys, w, h)) return;
  const bool same = ds.pixels == ss.pixels;
  if (same && yd > ys) {
    for (i64 y = h - 1; y >= 0; --y)
      OverlappingRow(op, ss.Row(static_cast<std::int32_t>(ys + y)) + xs,
                     ds.Row(static_cast<std::int32_t>(yd + y)) + xd, w);
  } else {
    for (i64 y = 0; y < h; ++y) {
      const std::uint32_t* s = ss.Row(static_cast<std::int32_t>(ys + y)) + xs;
      std::uint32_t* d = ds.Row(static_cast<std::int32_t>(yd + y)) + xd;
      if (same) {
        OverlappingRow(op, s, d, w);
      } else {
        op.Row(s, d, w);
      }
    }
  }
  dt.Changed(static_cast<std::int32_t>(xd), static_cast<std::int32_t>(yd),
             static_cast<std::int32_t>(xd + w), static_cast<std::int32_t>(yd + h));
}

// The rectangles a window presents for a copy of changed rows: runs of rows at most
// kBandGap unchanged rows apart, each as wide as its rows' spans together. Past kMaxBands
// the last band grows to take in the rest, so a present stays a few requests.
// The rectangles live in one buffer that every copy reuses (a frame allocates nothing), until
// the window's unlock at the end of the call has presented them.
class Bands {
 public:
  Bands() : bands_(Buffer()) { bands_.clear(); }
  void Add(i64 y, i64 left, i64 right) {
    const auto l = static_cast<LONG>(left), t = static_cast<LONG>(y);
    const auto r = static_cast<LONG>(right), b = static_cast<LONG>(y + 1);
    if (!bands_.empty() && (bands_.size() == kMaxBands || t - bands_.back().bottom <= kBandGap)) {
      RECT& last = bands_.back();
      last = RECT{std::min(last.left, l), last.top, std::max(last.right, r), b};
    } else {
      bands_.push_back(RECT{l, t, r, b});
    }
  }
  std::span<const RECT> rects() const { return bands_; }

  static constexpr LONG kBandGap = 8;
  static constexpr std::size_t kMaxBands = 64;

 private:
  static std::vector<RECT>& Buffer() {
    static std::vector<RECT>& buffer = *new std::vector<RECT>(kMaxBands);
    return buffer;
  }
  std::vector<RECT>& bands_;
};

// A 1:1 copy from a bitmap into a window. When the window's record says that its last copy
// was this one, from the bitmap as it was then, only the bitmap's changed rows are copied
// and presented; otherwise the whole rectangle. Either way the bitmap's changes start anew
// and the window records this copy. False when this does not apply (not a bitmap that
// keeps its changes, not a window), for the plain 1:1 copy.
template <typename Op>
bool CopyChangedRows(const Op& op, Target& dt, const Target& st, i64 xd, i64 yd, i64 xs, i64 ys,
                     i64 w, i64 h) {
  detail::PresentedCopy* record = dt.presented();
  detail::ChangedRows* changes = st.changes();
  if (record == nullptr || changes == nullptr) return false;
  const PixelSurface& ds = dt.surface();
  const PixelSurface& ss = st.surface();
  if (!ClipOneToOne(ds, ss, xd, yd, xs, ys, w, h)) return true;
  const auto i32 = [](i64 v) { return static_cast<std::int32_t>(v); };
  detail::PresentedCopy copy{changes->epoch(), st.bitmap(), i32(xd), i32(yd), i32(xs), i32(ys),
                             i32(w), i32(h), op.record_key(), ds.pixels, ds.width, ds.height,
                             ds.stride};
  Bands bands;
  const auto copy_row = [&](i64 y, i64 left, i64 right) {
    op.Row(ss.Row(i32(y)) + left, ds.Row(i32(y - ys + yd)) + (left - xs + xd), right - left);
    bands.Add(y - ys + yd, left - xs + xd, right - xs + xd);
  };
  if (copy.SameCopy(*record)) {
    changes->ForEach(i32(ys), i32(ys + h), [&](std::int32_t y, std::int32_t l, std::int32_t r) {
      const i64 left = std::max<i64>(l, xs), right = std::min<i64>(r, xs + w);
      if (left < right) copy_row(y, left, right);
    });
  } else {
    for (i64 y = ys; y < ys + h; ++y) copy_row(y, xs, xs + w);
  }
  changes->Restart();
  copy.epoch = changes->epoch();
  *record = copy;
  dt.PresentBands(bands.rects());
  return true;
}

template <typename Op>
void Stretched(const Op& op, Target& dt, const PixelSurface& ds, const PixelSurface& ss, i64 xd,
               i64 yd, i64 wd, i64 hd, i64 xs, i64 ys, i64 ws, i64 hs) {
  const i64 x0 = std::max<i64>(xd, 0), x1 = std::min<i64>(xd + wd, ds.width);
  const i64 y0 = std::max<i64>(yd, 0), y1 = std::min<i64>(yd + hd, ds.height);
  if (x0 >= x1 || y0 >= y1) return;
  for (i64 y = y0; y < y1; ++y) {
    const i64 sy = ys + (2 * (y - yd) + 1) * hs / (2 * hd);
    if (sy < 0 || sy >= ss.height) continue;
    const std::uint32_t* srow = ss.Row(static_cast<std::int32_t>(sy));
    std::uint32_t* drow = ds.Row(static_cast<std::int32_t>(y));
    for (i64 x = x0; x < x1; ++x) {
      const i64 sx = xs + (2 * (x - xd) + 1) * ws / (2 * wd);
      if (sx < 0 || sx >= ss.width) continue;
      op.Pixel(srow[sx], drow[x]);
    }
  }
  dt.Changed(static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0),
             static_cast<std::int32_t>(x1), static_cast<std::int32_t>(y1));
}

template <typename Op>
BOOL Blit(const Op& op, HDC dst, i64 xd, i64 yd, i64 wd, i64 hd, HDC src, i64 xs, i64 ys, i64 ws,
          i64 hs) {
  if (wd < 0 || hd < 0 || ws < 0 || hs < 0) return FALSE;
  Target dt(dst);
  if (!dt.valid()) return FALSE;
  if (src == dst) {
    if (wd == 0 || hd == 0 || ws == 0 || hs == 0) return TRUE;
    const PixelSurface& s = dt.surface();
    if (s.Empty()) return TRUE;
    if (wd == ws && hd == hs) {
      OneToOne(op, dt, s, s, xd, yd, xs, ys, wd, hd);
    } else {
      Stretched(op, dt, s, s, xd, yd, wd, hd, xs, ys, ws, hs);
    }
    return TRUE;
  }
  Target st(src);
  if (!st.valid()) return FALSE;
  if (wd == 0 || hd == 0 || ws == 0 || hs == 0) return TRUE;
  const PixelSurface& ds = dt.surface();
  const PixelSurface& ss = st.surface();
  if (ds.Empty() || ss.Empty()) return TRUE;
  if (wd == ws && hd == hs) {
    if constexpr (requires { op.record_key(); }) {
      if (CopyChangedRows(op, dt, st, xd, yd, xs, ys, wd, hd)) return TRUE;
    }
    OneToOne(op, dt, ds, ss, xd, yd, xs, ys, wd, hd);
  } else {
    Stretched(op, dt, ds, ss, xd, yd, wd, hd, xs, ys, ws, hs);
  }
  return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dst, std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy, HDC src,
            std::int32_t x1, std::int32_t y1, DWORD rop) {
  return StretchBlt(dst, x, y, cx, cy, src, x1, y1, cx, cy, rop);
}

BOOL StretchBlt(HDC dst, std::int32_t xd, std::int32_t yd, std::int32_t wd, std::int32_t hd,
                HDC src, std::int32_t xs, std::int32_t ys, std::int32_t ws, std::int32_t hs,
                DWORD rop) {
  if (rop != SRCCOPY) return FALSE;
  return Blit(CopyOp{}, dst, xd, yd, wd, hd, src, xs, ys, ws, hs);
}

BOOL GdiTransparentBlt(HDC dst, std::int32_t xd, std::int32_t yd, std::int32_t wd,
                       std::int32_t hd, HDC src, std::int32_t xs, std::int32_t ys,
                       std::int32_t ws, std::int32_t hs, UINT transparent) {
  return Blit(KeyOp{PixelFromColor(transparent & kRgb)}, dst, xd, yd, wd, hd, src, xs, ys, ws,
              hs);
}

BOOL GdiAlphaBlend(HDC dst, std::int32_t xd, std::int32_t yd, std::int32_t wd, std::int32_t hd,
                   HDC src, std::int32_t xs, std::int32_t ys, std::int32_t ws, std::int32_t hs,
                   BLENDFUNCTION blend) {
  if (blend.BlendOp != AC_SRC_OVER || blend.AlphaFormat != 0) return FALSE;
  return Blit(BlendOp{blend.SourceConstantAlpha}, dst, xd, yd, wd, hd, src, xs, ys, ws, hs);
}

}  // namespace win32
