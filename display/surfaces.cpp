#include "display/surfaces.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cmath>
#include <deque>
#include <thread>

#include "display/colors.hpp"
#include "display/internal.hpp"
#include "platform/win32/win32.hpp"
#include "runtime/checks.hpp"

namespace display {
namespace detail {
namespace {

constexpr int kCreateAttempts = 5;

// cos and sin of an angle, kept for two angles: the pair starts as 0 and TWO_PI (every
// Circle and whole Ellipse), and a new angle takes the place of the older of the two. The
// values are std::cos and std::sin of the angle, only not recomputed.
struct CosSin {
  double c, s;
};
CosSin CosSinOf(double angle) {
  struct Entry {
    std::uint64_t bits;
    CosSin value;
  };
  static Entry memo[2] = {{__builtin_bit_cast(std::uint64_t, 0.0), {1.0, 0.0}},
                          {__builtin_bit_cast(std::uint64_t, TWO_PI),
                           {std::cos(TWO_PI), std::sin(TWO_PI)}}};
  const std::uint64_t bits = __builtin_bit_cast(std::uint64_t, angle);
  if (memo[0].bits == bits) return memo[0].value;
  if (memo[1].bits == bits) return memo[1].value;
  const CosSin value{std::cos(angle), std::sin(angle)};
  memo[1] = memo[0];
  memo[0] = Entry{bits, value};
  return value;
}

// Records made by CreateBMP live as long as the process (ReleaseBMP gives back only their
// drawing resources): a released record stays readable, so that drawing into it is caught
// as run-time error 216 and not a use of freed memory. Never reused, for the same reason.
Bitmap* NewRecord() {
  static auto* const records = new std::deque<Bitmap>();
  return &records->emplace_back();
}

// Calls `make` until it returns a handle; after kCreateAttempts failures, error 203.
template <typename Make>
u32 Retrying(Make make) {
  for (int attempt = 1;; ++attempt) {
    if (const u32 handle = make(); handle != 0) return handle;
    if (attempt == kCreateAttempts) rt::RunError(rt::kOutOfMemory);
    std::this_thread::sleep_for(std::chrono::milliseconds(1 << (attempt - 1)));
  }
}

}  // namespace

// Reported at the drawing call (this function's caller, with Live or Main inlined into it).
__attribute__((noinline)) void BadSurface(const char* why) {
  rt::ReportFault(rt::kAccessViolation,
                  static_cast<const char*>(__builtin_return_address(0)) - 1, why);
}

void RenewWindowContext() {
  const u32 old = _DC;
  _DC = win32::GetDC(_HW);
  if (old != 0 && old != _MSCR.DC) win32::ReleaseDC(win32::WindowFromDC(old), old);
}

void MakeSurface(Bitmap& b, u32 W, u32 H, u32 C) {
  b.WIDTH = W;
  b.HEIGHT = H;
  b.COLOR = C;
  b.DC = 0;
  b.HANDLE = 0;
  RenewWindowContext();
  b.DC = Retrying([] { return win32::CreateCompatibleDC(_DC); });
  const s32 w = rt::Narrow<s32>(W), h = rt::Narrow<s32>(H);
  b.HANDLE = Retrying([&] { return win32::CreateCompatibleBitmap(_DC, w, h); });
  win32::SelectObject(b.DC, b.HANDLE);
  Clear(&b, C);
}

}  // namespace detail

PBitmap CreateBMP(u32 W, u32 H, u32 C) {
  Bitmap* b = detail::NewRecord();
  detail::MakeSurface(*b, W, H, C);
  return b;
}

PBitmap CreateBMP(PBitmap B) {
  const Bitmap& b = detail::Live(B);
  return CreateBMP(b.WIDTH, b.HEIGHT, b.COLOR);
}

void ReleaseBMP(PBitmap B) {
  if (B == nullptr) return;
  win32::ReleaseDC(B->HANDLE, B->DC);
  win32::DeleteDC(B->DC);
  win32::DeleteObject(B->HANDLE);
  B->DC = 0;
  B->HANDLE = 0;
}

void ReleaseBMP() {
  ReleaseBMP(_PMSCR);
  ReleaseBMP(_PMAIN);
}

void DrawBMP(PBitmap BS, PBitmap BD, u32 XS, u32 YS, u32 WS, u32 HS, u32 XD, u32 YD, u32 WD,
             u32 HD, u32 C) {
  detail::Live(BS);
  detail::Live(BD);
  const u8 CA = GetAlpha(C);
  C &= 0xFFFFFFu;
  // The transparent copy passes the values to the platform's int parameters as they are
  // (only the blended path checks them).
  const auto pass = [](u32 v) { return static_cast<s32>(v); };
  if (CA == 0) {
    win32::GdiTransparentBlt(BD->DC, pass(XD), pass(YD), pass(WD), pass(HD), BS->DC, pass(XS),
                             pass(YS), pass(WS), pass(HS), C);
    return;
  }
  const s32 xd = rt::Narrow<s32>(XD), yd = rt::Narrow<s32>(YD);
  const s32 wd = rt::Narrow<s32>(WD), hd = rt::Narrow<s32>(HD);
  // Only the part of the destination rectangle on BD can change: the blend is made over
  // that part alone, the source drawn into it where the whole rectangle would put it.
  const std::int64_t x0 = xd, y0 = yd;
  const std::int64_t x1 = std::min<std::int64_t>(x0 + wd, BD->WIDTH);
  const std::int64_t y1 = std::min<std::int64_t>(y0 + hd, BD->HEIGHT);
  if (x0 >= x1 || y0 >= y1) return;
  const s32 vw = static_cast<s32>(x1 - x0), vh = static_cast<s32>(y1 - y0);
  Bitmap bm{};
  detail::MakeSurface(bm, static_cast<u32>(vw), static_cast<u32>(vh), C);
  win32::StretchBlt(bm.DC, 0, 0, vw, vh, BD->DC, xd, yd, vw, vh, win32::SRCCOPY);
  win32::GdiTransparentBlt(bm.DC, 0, 0, wd, hd, BS->DC, pass(XS), pass(YS), pass(WS), pass(HS),
                           C);
  const win32::BLENDFUNCTION blend{win32::AC_SRC_OVER, 0, static_cast<u8>(255 - CA), 0};
  win32::GdiAlphaBlend(BD->DC, xd, yd, vw, vh, bm.DC, 0, 0, vw, vh, blend);
  ReleaseBMP(&bm);
}

void DrawBMP(PBitmap BS, PBitmap BD, u32 XD, u32 YD, u32 WD, u32 HD, u32 C) {
  const Bitmap& s = detail::Live(BS);
  DrawBMP(BS, BD, 0, 0, s.WIDTH, s.HEIGHT, XD, YD, WD, HD, C);
}

void DrawBMP(PBitmap BS, PBitmap BD, u32 XD, u32 YD, u32 C) {
  const Bitmap& s = detail::Live(BS);
  DrawBMP(BS, BD, XD, YD, s.WIDTH, s.HEIGHT, C);
}

void DrawBMP(PBitmap BS, PBitmap BD, u32 C) { DrawBMP(BS, BD, 0, 0, C); }

void DrawBMP(PBitmap BS, PBitmap BD) { DrawBMP(BS, BD, detail::Live(BS).COLOR); }

void Clear(PBitmap B, u32 C) {
  const Bitmap& b = detail::Live(B);
  Bar(B, 0, 0, rt::Narrow<s32>(b.WIDTH), rt::Narrow<s32>(b.HEIGHT), C);
}

void Clear(PBitmap B) { Clear(B, _CBG); }

void Clear() { Clear(detail::Main()); }

void Bar(PBitmap B, s32 X, s32 Y, s32 W, s32 H, u32 C) {
  detail::Live(B);
  SetBrushColor(B, C);
  const win32::RECT r{X, Y, rt::Add(X, W), rt::Add(Y, H)};
  win32::FillRect(B->DC, &r, _BR);
}

void Ellipse(PBitmap B, s32 X, s32 Y, s32 RX, s32 RY, double SA, double EA, u32 CFG, u32 CBG) {
  detail::Live(B);
  SetPenColor(B, CFG);
  SetBrushColor(B, CBG);
  const auto along = [](s32 centre, s32 radius, double factor) {
    return rt::Add(centre, rt::RoundTo<s32>(static_cast<double>(radius) * factor));
  };
  const detail::CosSin start = detail::CosSinOf(SA), end = detail::CosSinOf(EA);
  const s32 xs = along(X, RX, start.c), ys = along(Y, RY, start.s);
  const s32 xe = along(X, RX, end.c), ye = along(Y, RY, end.s);
  win32::Pie(B->DC, rt::Sub(X, RX), rt::Sub(Y, RY), rt::Add(X, RX), rt::Add(Y, RY), xs, ys, xe,
             ye);
}

void Ellipse(s32 X, s32 Y, s32 RX, s32 RY, double SA, double EA, u32 CFG, u32 CBG) {
  Ellipse(detail::Main(), X, Y, RX, RY, SA, EA, CFG, CBG);
}

void Ellipse(s32 X, s32 Y, s32 RX, s32 RY, double SA, double EA, u32 C) {
  Ellipse(X, Y, RX, RY, SA, EA, C, C);
}

void Ellipse(s32 X, s32 Y, s32 RX, s32 RY, u32 C) {
  Ellipse(X, Y, RX, RY, 0.0, TWO_PI, C);
}

void Circle(s32 X, s32 Y, s32 R, u32 C) { Ellipse(X, Y, R, R, C); }

void SetPixel(u32 X, u32 Y, u32 C) {
  win32::SetPixel(detail::Live(detail::Main()).DC, rt::Narrow<s32>(X), rt::Narrow<s32>(Y), C);
}

void SetPenColor(PBitmap B, u32 C) {
  detail::Live(B);
  win32::DeleteObject(_PE);
  _PE = C == TRANSPARENT ? win32::GetStockObject(win32::NULL_PEN)
                         : win32::CreatePen(win32::PS_SOLID, 1, C);
  win32::SelectObject(B->DC, _PE);
}

void SetBrushColor(PBitmap B, u32 C) {
  detail::Live(B);
  win32::DeleteObject(_BR);
  _BR = C == TRANSPARENT ? win32::GetStockObject(win32::NULL_BRUSH) : win32::CreateSolidBrush(C);
  win32::SelectObject(B->DC, _BR);
}

u8 GetAlpha(u32 C) { return static_cast<u8>((C >> 24) & 255u); }

}  // namespace display
