// platform/win32 drawing half: handles, primitives and blits on memory surfaces.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/gdi/font.hpp"
#include "platform/win32/gdi/gdi.hpp"

namespace {

using namespace win32;

struct Surface {
  HDC dc;
  HBITMAP bitmap;
  Surface(std::int32_t w, std::int32_t h, COLORREF fill) {
    dc = CreateCompatibleDC(0);
    bitmap = CreateCompatibleBitmap(0, w, h);
    SelectObject(dc, bitmap);
    const HBRUSH brush = CreateSolidBrush(fill);
    const RECT r{0, 0, w, h};
    FillRect(dc, &r, brush);
    DeleteObject(brush);
  }
  ~Surface() {
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  COLORREF At(std::int32_t x, std::int32_t y) const { return GetPixel(dc, x, y); }
};

// The table belongs to the thread that used it first: a drawing call from another thread
// stops the program at that call, saying why, before it can corrupt the table.
TEST(Win32HandlesDeathTest, ADrawingCallFromASecondThreadIsARunTimeErrorThatSaysSo) {
  EXPECT_EXIT(
      {
        Surface s(4, 4, 0);
        std::thread([&s] { SetPixel(s.dc, 1, 1, 0xFFFFFF); }).join();
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(216),
      "^a drawing call from a second thread: [^\n]*\nRuntime error 216 at \\$[0-9A-F]{16}\n");
}

TEST(Win32Handles, DeletedHandleIsStaleAndCreatingReusesSlots) {
  const std::uint32_t before = ext::LiveObjectCount();
  const HBRUSH brush = CreateSolidBrush(0x123456);
  ASSERT_NE(brush, 0u);
  EXPECT_EQ(DeleteObject(brush), TRUE);
  EXPECT_EQ(DeleteObject(brush), FALSE);  // stale: no effect
  Surface s(4, 4, 0);
  EXPECT_EQ(SelectObject(s.dc, brush), 0u);
  for (int i = 0; i < 200000; ++i) DeleteObject(CreatePen(PS_SOLID, 1, 0xFF));
  EXPECT_EQ(ext::LiveObjectCount(), before + 2);  // just the surface's context and bitmap
}

TEST(Win32Handles, StockObjectsSurviveDeletionAndKindsDoNotMix) {
  const HGDIOBJ null_pen = GetStockObject(NULL_PEN);
  EXPECT_EQ(DeleteObject(null_pen), TRUE);
  EXPECT_EQ(GetStockObject(NULL_PEN), null_pen);
  Surface s(4, 4, 0);
  EXPECT_EQ(DeleteObject(s.dc), FALSE);           // a context is not an object to delete
  EXPECT_EQ(DeleteObject(s.bitmap), FALSE);       // still selected: kept
  EXPECT_EQ(ReleaseDC(s.bitmap, s.dc), 0);        // a memory context is not released
  EXPECT_EQ(s.At(0, 0), 0u);
}

TEST(Win32Handles, EmptyBitmapIsValidAndBadSizesFail) {
  const HBITMAP empty = CreateCompatibleBitmap(0, 0, 0);
  EXPECT_NE(empty, 0u);
  EXPECT_EQ(CreateCompatibleBitmap(0, -1, 5), 0u);
  EXPECT_EQ(CreateCompatibleBitmap(0, 100000, 100000), 0u);
  const HDC dc = CreateCompatibleDC(0);
  SelectObject(dc, empty);
  const RECT r{0, 0, 10, 10};
  EXPECT_EQ(FillRect(dc, &r, GetStockObject(WHITE_BRUSH)), 1);
  EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
  DeleteDC(dc);
  EXPECT_EQ(DeleteObject(empty), TRUE);
}

TEST(Win32Raster, FillRectIsRightAndBottomExclusiveAndColoursExact) {
  Surface s(8, 8, 0);
  const HBRUSH brush = CreateSolidBrush(0x000100);
  const RECT r{2, 3, 5, 7};
  FillRect(s.dc, &r, brush);
  DeleteObject(brush);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x)
      EXPECT_EQ(s.At(x, y), (x >= 2 && x < 5 && y >= 3 && y < 7) ? 0x000100u : 0u) << x << "," << y;
}

// A fill of the whole bitmap leaves every pixel that value, whatever was drawn since the last
// one (which a repeated fill of one value need only overwrite) and however: shapes, text,
// blits, writes through the surface's pixels.
TEST(Win32Raster, AWholeFillLeavesNothingOfWhatWasDrawnBefore) {
  Surface s(24, 16, 0);
  Surface other(24, 16, 0x00FF00);
  const RECT all{0, 0, 24, 16};
  const HBRUSH black = CreateSolidBrush(0), grey = CreateSolidBrush(0x808080);
  const std::vector<std::function<void()>> draws = {
      [&] { SetPixel(s.dc, 23, 15, 0xFFFFFF); },
      [&] { const RECT r{3, 2, 9, 5}; FillRect(s.dc, &r, grey); },
      [&] { Pie(s.dc, 4, 4, 14, 12, 14, 8, 14, 8); },
      [&] { SetBkMode(s.dc, TRANSPARENT); TextOutA(s.dc, 2, 0, "8", 1); },
      [&] { BitBlt(s.dc, 10, 6, 5, 5, other.dc, 0, 0, SRCCOPY); },
      [&] { BitBlt(s.dc, 0, 0, 6, 6, s.dc, 12, 8, SRCCOPY); },
      [&] { PixelSurface p{}; ext::GetMemorySurface(s.dc, p); p.Row(7)[20] = 0x123456; },
  };
  for (std::size_t i = 0; i < draws.size(); ++i) {
    for (const HBRUSH fill : {black, black, grey, grey, black}) {
      draws[i]();
      if (i > 0) draws[i - 1]();
      FillRect(s.dc, &all, fill);
      const COLORREF want = fill == black ? 0 : 0x808080;
      for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 24; ++x) ASSERT_EQ(s.At(x, y), want) << "draw " << i << " at " << x << "," << y;
    }
  }
  DeleteObject(black);
  DeleteObject(grey);
}

TEST(Win32Raster, WholePieDrawsOneRadiusWithThePen) {
  Surface s(40, 40, 0);
  const HPEN pen = CreatePen(PS_SOLID, 1, 0x0000FF);
  const HBRUSH brush = CreateSolidBrush(0x00FF00);
  SelectObject(s.dc, pen);
  SelectObject(s.dc, brush);
  Pie(s.dc, 10, 10, 30, 30, 30, 20, 30, 20);  // equal radials: the whole circle
  EXPECT_EQ(s.At(20, 20), 0x0000FFu);         // the radius from the centre...
  EXPECT_EQ(s.At(27, 20), 0x0000FFu);         // ...toward (30, 20)
  EXPECT_EQ(s.At(20, 24), 0x00FF00u);         // interior
  EXPECT_EQ(s.At(12, 20), 0x00FF00u);
  EXPECT_EQ(s.At(10, 20), 0x0000FFu);         // outline
  EXPECT_EQ(s.At(9, 20), 0u);                 // outside
  DeleteObject(pen);
  DeleteObject(brush);
}

// A whole pie in one colour is exactly the pixels whose centres are inside the ellipse, for
// boxes whose centre lies on the surface, far above it or far below it.
TEST(Win32Raster, OneColourDiscIsItsInsidePixelsWhereverItsCentreIs) {
  constexpr std::int32_t kW = 23, kH = 17;
  struct Box {
    std::int32_t l, t, r, b;
  };
  const Box boxes[] = {{2, 3, 20, 14},          {-5, -1000, 30, 1008},    {3, 10, 19, 2000000000},
                       {-8, -2000000000, 31, 9}, {0, -1000000, 23, 1000000}, {5, 20, 15, 40}};
  const HPEN pen = CreatePen(PS_SOLID, 1, 0xFFFFFF);
  const HBRUSH brush = CreateSolidBrush(0xFFFFFF);
  for (const Box& e : boxes) {
    Surface s(kW, kH, 0);
    SelectObject(s.dc, pen);
    SelectObject(s.dc, brush);
    Pie(s.dc, e.l, e.t, e.r, e.b, e.r, e.t, e.r, e.t);
    __extension__ typedef __int128 i128;
    const i128 a = e.r - e.l, b = i128{e.b} - e.t;
    int wrong = 0;
    for (std::int64_t y = 0; y < kH; ++y)
      for (std::int64_t x = 0; x < kW; ++x) {
        const i128 dx = 2 * x + 1 - (std::int64_t{e.l} + e.r), dy = 2 * y + 1 - (std::int64_t{e.t} + e.b);
        const bool in = dx * dx * b * b + dy * dy * a * a <= a * a * b * b;
        wrong += (s.At(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)) == 0xFFFFFFu) != in;
      }
    EXPECT_EQ(wrong, 0) << "box " << e.l << "," << e.t << "," << e.r << "," << e.b;
  }
  DeleteObject(pen);
  DeleteObject(brush);
}

// The radius of a whole pie is the all-octant Bresenham line from the centre pixel toward
// the first radial point, up to its first pixel outside the ellipse: walked here step by step
// (the plain twin of the rasterizer's closed form), for radials all round ellipses on, across
// and off the edges of the surface. The outline alone (radial point at the centre: no radius)
// is drawn first; with the radius, the pen's pixels are the outline's and the walk's.
TEST(Win32Raster, RadiusIsTheBresenhamLineUpToTheEllipseEdge) {
  constexpr std::int32_t kW = 41, kH = 31;
  struct Box {
    std::int32_t l, t, r, b;
  };
  const Box boxes[] = {{4, 4, 36, 26}, {-30, 6, 20, 24}, {10, -40, 30, 20},
                       {20, 2, 80, 28}, {-60, -50, 70, 60}, {14, 14, 16, 16}};
  const auto inside = [](const Box& e, std::int64_t x, std::int64_t y) {
    const std::int64_t a = e.r - e.l, b = e.b - e.t;
    const std::int64_t dx = 2 * x + 1 - (e.l + e.r), dy = 2 * y + 1 - (e.t + e.b);
    return dx * dx * b * b + dy * dy * a * a <= a * a * b * b;
  };
  for (const Box& e : boxes) {
    const std::int32_t cx = (e.l + e.r) / 2, cy = (e.t + e.b) / 2;  // even sums: the centre
    Surface outline(kW, kH, 0);
    SelectObject(outline.dc, GetStockObject(NULL_BRUSH));
    const HPEN pen = CreatePen(PS_SOLID, 1, 0x0000FF);
    SelectObject(outline.dc, pen);
    Pie(outline.dc, e.l, e.t, e.r, e.b, cx, cy, cx, cy);
    for (int step = 0; step < 64; ++step) {
      const double angle = step * (2 * 3.141592653589793 / 64);
      const std::int32_t px = cx + static_cast<std::int32_t>(std::lround(100 * std::cos(angle)));
      const std::int32_t py = cy + static_cast<std::int32_t>(std::lround(100 * std::sin(angle)));
      Surface s(kW, kH, 0);
      SelectObject(s.dc, GetStockObject(NULL_BRUSH));
      SelectObject(s.dc, pen);
      Pie(s.dc, e.l, e.t, e.r, e.b, px, py, px, py);
      std::vector<bool> expected(kW * kH);
      for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) expected[y * kW + x] = outline.At(x, y) == 0x0000FFu;
      const std::int64_t dx = 2 * px - (e.l + e.r), dy = 2 * py - (e.t + e.b);
      const std::int64_t ax = std::llabs(dx), ay = std::llabs(dy);
      const std::int64_t sx = dx > 0 ? 1 : (dx < 0 ? -1 : 0), sy = dy > 0 ? 1 : (dy < 0 ? -1 : 0);
      std::int64_t x = cx, y = cy, err = ax - ay;
      while (inside(e, x, y)) {
        if (x >= 0 && y >= 0 && x < kW && y < kH) expected[y * kW + x] = true;
        const std::int64_t e2 = 2 * err;
        if (e2 > -ay) err -= ay, x += sx;
        if (e2 < ax) err += ax, y += sy;
      }
      int wrong = 0;
      for (int yy = 0; yy < kH; ++yy)
        for (int xx = 0; xx < kW; ++xx) wrong += (s.At(xx, yy) == 0x0000FFu) != expected[yy * kW + xx];
      ASSERT_EQ(wrong, 0) << "box " << e.l << "," << e.t << "," << e.r << "," << e.b
                          << " radial " << px << "," << py;
    }
    DeleteObject(pen);
  }
}

// Sectors against their definition, pixel by pixel (the plain twin of the rasterizer's runs):
// a pixel is in the sector when its centre is inside the ellipse and counterclockwise on the
// screen from the first radial and clockwise from the second (for a sector over half a
// turn: not strictly inside the rest); an outline pixel has a 4-neighbour outside. Boxes on,
// across and off the surface, radial points near and far, chosen by a fixed generator.
TEST(Win32Raster, SectorsFollowTheirDefinitionPixelByPixel) {
  constexpr std::int32_t kW = 37, kH = 29;
  using i64 = std::int64_t;
  __extension__ typedef __int128 i128;
  std::uint32_t state = 20261213;
  const auto next = [&](std::int32_t lo, std::int32_t hi) {
    state = state * 1664525u + 1013904223u;
    return lo + static_cast<std::int32_t>((state >> 8) % static_cast<std::uint32_t>(hi - lo + 1));
  };
  const HPEN pen = CreatePen(PS_SOLID, 1, 0x0000FF);
  const HBRUSH brush = CreateSolidBrush(0x00FF00);
  for (int trial = 0; trial < 400; ++trial) {
    const std::int32_t l = next(-40, 30), t = next(-40, 25);
    const std::int32_t r = l + next(1, 80), b = t + next(1, 70);
    const std::int32_t spread = trial % 4 == 0 ? 1000000000 : 60;
    const std::int32_t x1 = next(-spread, spread), y1 = next(-spread, spread);
    const std::int32_t x2 = next(-spread, spread), y2 = next(-spread, spread);
    Surface s(kW, kH, 0);
    SelectObject(s.dc, pen);
    SelectObject(s.dc, brush);
    Pie(s.dc, l, t, r, b, x1, y1, x2, y2);

    const i64 cx2 = l + r, cy2 = t + b, a = r - l, bb = b - t;
    const i64 ux = 2 * i64{x1} - cx2, uy = 2 * i64{y1} - cy2, vx = 2 * i64{x2} - cx2, vy = 2 * i64{y2} - cy2;
    const auto m = [](i64 ax, i64 ay, i64 bx, i64 by) { return i128{ay} * bx - i128{ax} * by; };
    const i128 uv = m(ux, uy, vx, vy), dot = i128{ux} * vx + i128{uy} * vy;
    if ((ux == 0 && uy == 0) || (vx == 0 && vy == 0) || (uv == 0 && dot > 0)) continue;  // whole
    const auto in = [&](i64 x, i64 y) {
      const i64 px = 2 * x + 1 - cx2, py = 2 * y + 1 - cy2;
      if (i128{px} * px * bb * bb + i128{py} * py * a * a > i128{a} * a * bb * bb) return false;
      if (uv >= 0) return m(ux, uy, px, py) >= 0 && m(px, py, vx, vy) >= 0;
      return !(m(vx, vy, px, py) > 0 && m(px, py, ux, uy) > 0);
    };
    int wrong = 0;
    for (i64 y = 0; y < kH; ++y)
      for (i64 x = 0; x < kW; ++x) {
        COLORREF expected = 0;
        if (in(x, y)) {
          const bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
          expected = edge ? 0x0000FF : 0x00FF00;
        }
        wrong += s.At(static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)) != expected;
      }
    ASSERT_EQ(wrong, 0) << "box " << l << "," << t << "," << r << "," << b << " radials " << x1
                        << "," << y1 << " " << x2 << "," << y2;
  }
  DeleteObject(pen);
  DeleteObject(brush);
}

TEST(Win32Raster, OppositeRadialsGiveTheUpperHalfAndNullPenKeepsOutline) {
  Surface s(40, 40, 0);
  SelectObject(s.dc, GetStockObject(NULL_PEN));
  const HBRUSH brush = CreateSolidBrush(0xFFFFFF);
  SelectObject(s.dc, brush);
  // From the right radial counterclockwise on the screen to the left one: the upper half.
  Pie(s.dc, 0, 0, 40, 40, 40, 20, 0, 20);
  EXPECT_EQ(s.At(20, 10), 0xFFFFFFu);
  EXPECT_EQ(s.At(20, 30), 0u);
  EXPECT_EQ(s.At(20, 0), 0u);  // top outline pixel: the null pen leaves it
  DeleteObject(brush);
}

TEST(Win32Blit, KeyColourComparisonIsExactAndStretchIsNearest) {
  Surface src(2, 2, 0x000100);
  SetPixel(src.dc, 1, 0, 0x000101);
  SetPixel(src.dc, 0, 1, 0x010100);
  Surface dst(4, 4, 0xABCDEF);
  EXPECT_EQ(GdiTransparentBlt(dst.dc, 0, 0, 4, 4, src.dc, 0, 0, 2, 2, 0x000100), TRUE);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) {
      const int sx = x / 2, sy = y / 2;
      const COLORREF expected = (sx == 1 && sy == 0)   ? 0x000101u
                                : (sx == 0 && sy == 1) ? 0x010100u
                                                       : 0xABCDEFu;
      EXPECT_EQ(dst.At(x, y), expected) << x << "," << y;
    }
}

// Rows long enough for every width of the copy (8 and 4 pixels a step, then one by one), no
// key pixel but one top byte set in row 0 (in the 8-wide part) and in row 2 (in the tail),
// row 1 plain (copied whole), key pixels in every lane and top bytes set in rows 3 and 4.
// Each pixel follows the rule.
TEST(Win32Blit, KeyColourCopyOfLongRowsKeepsExactlyTheKeyPixels) {
  constexpr int kWidth = 8 * 4 + 4 + 3, kHeight = 5;
  Surface src(kWidth, kHeight, 0), dst(kWidth, kHeight, 0x0000FF);
  PixelSurface s{};
  ext::GetMemorySurface(src.dc, s);
  std::uint32_t state = 7;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      state = state * 1664525u + 1013904223u;
      const bool key = y >= 3 && (state >> 28) < 5;
      const bool top_set = y >= 3 || (y == 0 && x == 5) || (y == 2 && x == kWidth - 1);
      const std::uint32_t top = top_set ? (state & 0xFF000000u) | 0x01000000u : 0;
      const std::uint32_t rgb = (state >> 8) & 0xFFFFFFu;
      s.Row(y)[x] = top | (key ? 0x000100u : rgb == 0x000100u ? 0u : rgb);
    }
  EXPECT_EQ(GdiTransparentBlt(dst.dc, 0, 0, kWidth, kHeight, src.dc, 0, 0, kWidth, kHeight,
                              0x000100),
            TRUE);
  PixelSurface d{};
  ext::GetMemorySurface(dst.dc, d);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      const std::uint32_t rgb = s.Row(y)[x] & 0xFFFFFFu;  // the top byte is never copied
      EXPECT_EQ(d.Row(y)[x], rgb == 0x000100u ? PixelFromColor(0x0000FF) : rgb) << x << "," << y;
    }
}

TEST(Win32Blit, StretchBltCopiesClippedAndRefusesOtherOperations) {
  Surface src(3, 3, 0x445566);
  Surface dst(3, 3, 0);
  EXPECT_EQ(StretchBlt(dst.dc, 1, 1, 3, 3, src.dc, 0, 0, 3, 3, SRCCOPY), TRUE);
  EXPECT_EQ(dst.At(0, 0), 0u);
  EXPECT_EQ(dst.At(2, 2), 0x445566u);
  EXPECT_EQ(StretchBlt(dst.dc, 0, 0, 3, 3, src.dc, 0, 0, 3, 3, 0x00EE0086), FALSE);
  EXPECT_EQ(dst.At(0, 0), 0u);
}

// Every source and destination channel value under every constant alpha: the result is
// round((s a + d (255 - a)) / 255), and a tie cannot occur.
TEST(Win32Blit, AlphaBlendRoundsEachChannelToNearest) {
  Surface src(256, 256, 0), dst(256, 256, 0);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) SetPixel(src.dc, x, y, static_cast<COLORREF>(x | (y << 8) | (x << 16)));
  PixelSurface ds{};
  ASSERT_TRUE(ext::GetMemorySurface(dst.dc, ds));
  for (std::uint32_t a = 0; a < 256; ++a) {
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x)
        ds.Row(y)[x] = PixelFromColor(static_cast<COLORREF>(y | (x << 8) | ((255 - y) << 16)));
    GdiAlphaBlend(dst.dc, 0, 0, 256, 256, src.dc, 0, 0, 256, 256,
                  BLENDFUNCTION{AC_SRC_OVER, 0, static_cast<BYTE>(a), 0});
    int wrong = 0;
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        const COLORREF got = ColorFromPixel(ds.Row(y)[x]);
        const std::uint32_t s[3] = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                                    static_cast<std::uint32_t>(x)};
        const std::uint32_t d[3] = {static_cast<std::uint32_t>(y), static_cast<std::uint32_t>(x),
                                    static_cast<std::uint32_t>(255 - y)};
        for (int c = 0; c < 3; ++c) {
          const std::uint32_t t = s[c] * a + d[c] * (255 - a);
          const std::uint32_t nearest = (2 * t + 255) / 510;  // floor(t / 255 + 1/2)
          if (((got >> (8 * c)) & 0xFF) != nearest) ++wrong;
        }
      }
    ASSERT_EQ(wrong, 0) << "alpha " << a;
  }
}

TEST(Win32Text, DefaultFontIsSixteenPixelsHighAndMeasuresDigits) {
  const HDC screen = GetDC(0);
  TEXTMETRICA tm{};
  ASSERT_EQ(GetTextMetricsA(screen, &tm), TRUE);
  EXPECT_EQ(tm.tmHeight, 16);
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, 16);
  SIZE one{}, two{};
  GetTextExtentPointA(screen, "6", 1, &one);
  GetTextExtentPointA(screen, "66", 2, &two);
  EXPECT_GT(one.cx, 0);
  EXPECT_EQ(two.cx, 2 * one.cx);
  EXPECT_EQ(two.cy, 16);
  ReleaseDC(0, screen);
}

// A glyph is rasterised whole, so absurd sizes are taken as the largest the platform keeps.
TEST(Win32Text, AbsurdFontSizesAreTakenAsTheLargestKept) {
  Surface s(40, 20, 0);
  for (const std::int32_t height : {100000, -2147483647 - 1}) {
    const HFONT font = CreateFontA(height, -2147483647 - 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, "");
    SelectObject(s.dc, font);
    TEXTMETRICA tm{};
    ASSERT_EQ(GetTextMetricsA(s.dc, &tm), TRUE);
    EXPECT_LE(tm.tmHeight, 2 * 1024) << height;
    EXPECT_EQ(TextOutA(s.dc, 0, 0, "W", 1), TRUE);
    SelectObject(s.dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
  }
}

// Fonts made, drawn with and deleted one after another, each of another face or height:
// memory stays flat (only the few idle instances are kept), while a font still in use keeps
// its instance though a twin handle of it is deleted.
TEST(Win32Text, FontInstancesLiveWhileAHandleUsesThem) {
  Surface s(40, 20, 0);
  const auto make = [](std::int32_t height, const std::string& face) {
    return CreateFontA(height, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, face.c_str());
  };
  const HFONT kept = make(30, "DejaVu Sans");
  DeleteObject(make(30, "DejaVu Sans"));  // the twin: the instance stays, kept uses it
  SelectObject(s.dc, kept);
  TEXTMETRICA before{};
  ASSERT_EQ(GetTextMetricsA(s.dc, &before), TRUE);
  const std::size_t start = detail::FontInstanceCount();
  for (int i = 0; i < 300; ++i) {
    const HFONT churn = make(20 + i % 50, i % 2 == 0 ? "DejaVu Sans" : "face " + std::to_string(i));
    SelectObject(s.dc, churn);
    TextOutA(s.dc, 0, 0, "Wg", 2);
    SelectObject(s.dc, kept);
    DeleteObject(churn);
    ASSERT_LE(detail::FontInstanceCount(), start + detail::kIdleFonts) << "font " << i;
  }
  TEXTMETRICA after{};
  ASSERT_EQ(GetTextMetricsA(s.dc, &after), TRUE);
  EXPECT_EQ(after.tmHeight, before.tmHeight);
  EXPECT_EQ(after.tmAveCharWidth, before.tmAveCharWidth);
  EXPECT_EQ(TextOutA(s.dc, 0, 0, "W", 1), TRUE);
  SelectObject(s.dc, GetStockObject(SYSTEM_FONT));
  DeleteObject(kept);
}

TEST(Win32Text, OpaqueModeFillsTheCellAndTransparentModeDoesNot) {
  Surface s(40, 20, 0);
  SetTextColor(s.dc, 0xFFFFFF);
  SetBkColor(s.dc, 0x0000FF);
  TextOutA(s.dc, 0, 0, "-", 1);  // OPAQUE is a new context's mode
  EXPECT_EQ(s.At(0, 0), 0x0000FFu);
  Surface t(40, 20, 0);
  SetBkMode(t.dc, TRANSPARENT);
  SetBkColor(t.dc, 0x0000FF);
  TextOutA(t.dc, 0, 0, "-", 1);
  EXPECT_EQ(t.At(0, 0), 0u);
}

}  // namespace
