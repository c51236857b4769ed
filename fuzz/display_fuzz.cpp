// libFuzzer target: the display library's drawing, blit and text operations on memory
// surfaces, with sizes, coordinates, angles, colours, alpha bytes, font settings and strings
// taken from the input. Floating-point traps are on during each call, as in a program.
//
// Calls whose arguments the library defines as run-time errors (a coordinate sum that
// overflows, a value that must fit 0..2147483647, an angle that is not finite) are left out:
// the fuzzer looks for what no argument should cause, namely a crash, a sanitizer report, a
// trap or a run-time error anyway (an exit hook turns one into an abort the fuzzer records),
// or a call that runs long. Surfaces stay small (at most 256 x 256) and so do blended
// copies' temporary surfaces, so that a run measures behaviour, not allocation.
#include <fuzzer/FuzzedDataProvider.h>

#include <array>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <string>

#include "display/display.hpp"
#include "display/internal.hpp"
#include "runtime/checks.hpp"
#include "runtime/fault.hpp"

namespace {

using namespace display;

constexpr s32 kS32Max = std::numeric_limits<s32>::max();
constexpr int kSurfaces = 3;
constexpr u32 kMaxSide = 256;
constexpr std::uint64_t kMaxBlendPixels = 1 << 20;
constexpr int kMaxOperations = 48;

std::array<Bitmap, kSurfaces> surfaces{};

bool Fits(s64 v) { return v >= std::numeric_limits<s32>::min() && v <= kS32Max; }
bool Signed(u32 v) { return v <= static_cast<u32>(kS32Max); }

// Coordinates: mostly near the surface, sometimes anywhere in the type.
s32 Coordinate(FuzzedDataProvider& in) {
  return in.ConsumeBool() ? in.ConsumeIntegralInRange<s32>(-300, 600) : in.ConsumeIntegral<s32>();
}
u32 Unsigned(FuzzedDataProvider& in) {
  return in.ConsumeBool() ? in.ConsumeIntegralInRange<u32>(0, 600) : in.ConsumeIntegral<u32>();
}
double Angle(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange(0, 3)) {
    case 0: return 0.0;
    case 1: return TWO_PI;
    case 2: return in.ConsumeFloatingPointInRange(-20.0, 20.0);
    default: return in.ConsumeFloatingPoint<double>();
  }
}
u32 Colour(FuzzedDataProvider& in) {
  return in.ConsumeBool() ? in.PickValueInArray({BLACK, WHITE, RED, TRANSPARENT, 0x000100u})
                          : in.ConsumeIntegral<u32>();
}
void MakeSurface(Bitmap& b, FuzzedDataProvider& in) {
  ReleaseBMP(&b);
  detail::MakeSurface(b, in.ConsumeIntegralInRange<u32>(0, kMaxSide),
                      in.ConsumeIntegralInRange<u32>(0, kMaxSide), Colour(in));
}

// One of the surfaces; a released one is made again first (drawing into a released surface
// is run-time error 216, which the table test covers).
PBitmap Surface(FuzzedDataProvider& in) {
  Bitmap& b = surfaces[in.ConsumeIntegralInRange(0, kSurfaces - 1)];
  if (b.DC == 0) MakeSurface(b, in);
  return &b;
}

void FuzzBar(FuzzedDataProvider& in) {
  const PBitmap b = Surface(in);
  const s32 x = Coordinate(in), y = Coordinate(in), w = Coordinate(in), h = Coordinate(in);
  if (!Fits(s64{x} + w) || !Fits(s64{y} + h)) return;
  Bar(b, x, y, w, h, Colour(in));
}

bool RadialFits(s32 centre, s32 radius, double factor) {
  s32 offset = 0;
  return rt::TryRoundTo<s32>(static_cast<double>(radius) * factor, offset) &&
         Fits(s64{centre} + offset);
}

void FuzzEllipse(FuzzedDataProvider& in) {
  const PBitmap b = Surface(in);
  const s32 x = Coordinate(in), y = Coordinate(in), rx = Coordinate(in), ry = Coordinate(in);
  const double sa = Angle(in), ea = Angle(in);
  const u32 pen = Colour(in), brush = Colour(in);
  if (!std::isfinite(sa) || !std::isfinite(ea)) return;
  if (!Fits(s64{x} - rx) || !Fits(s64{x} + rx) || !Fits(s64{y} - ry) || !Fits(s64{y} + ry))
    return;
  if (!RadialFits(x, rx, std::cos(sa)) || !RadialFits(y, ry, std::sin(sa)) ||
      !RadialFits(x, rx, std::cos(ea)) || !RadialFits(y, ry, std::sin(ea)))
    return;
  Ellipse(b, x, y, rx, ry, sa, ea, pen, brush);
}

void FuzzPixel(FuzzedDataProvider& in) {
  if (_PMAIN->DC == 0) MakeSurface(*_PMAIN, in);
  const u32 x = Unsigned(in), y = Unsigned(in);
  if (Signed(x) && Signed(y)) SetPixel(x, y, Colour(in));
}

void FuzzDrawBMP(FuzzedDataProvider& in) {
  const PBitmap source = Surface(in), target = Surface(in);
  const u32 c = Colour(in);
  const u32 xs = Unsigned(in), ys = Unsigned(in), ws = Unsigned(in), hs = Unsigned(in);
  u32 xd = Unsigned(in), yd = Unsigned(in), wd = Unsigned(in), hd = Unsigned(in);
  const int form = in.ConsumeIntegralInRange(0, 4);
  if (form >= 2) wd = source->WIDTH, hd = source->HEIGHT;
  if (form >= 3) xd = 0, yd = 0;
  if (GetAlpha(form == 4 ? source->COLOR : c) != 0 &&
      (!Signed(xd) || !Signed(yd) || !Signed(wd) || !Signed(hd) ||
       std::uint64_t{wd} * hd > kMaxBlendPixels))
    return;
  switch (form) {
    case 0: DrawBMP(source, target, xs, ys, ws, hs, xd, yd, wd, hd, c); break;
    case 1: DrawBMP(source, target, xd, yd, wd, hd, c); break;
    case 2: DrawBMP(source, target, xd, yd, c); break;
    case 3: DrawBMP(source, target, c); break;
    default: DrawBMP(source, target); break;
  }
}

// Font settings from a small set: every distinct setting is a font instance the platform
// keeps for the life of the process.
void FuzzFont(FuzzedDataProvider& in) {
  _FH = in.PickValueInArray({0u, 7u, 16u, 40u});
  _FW = in.PickValueInArray({0u, 9u});
  _FWG = in.PickValueInArray({0u, 700u});
  _FLT = in.ConsumeIntegral<u8>() & 1u;
  _FUD = in.ConsumeIntegral<u8>() & 1u;
  _FSK = in.ConsumeIntegral<u8>() & 1u;
  _FFN = in.PickValueInArray<std::string>({"", "Serif"});
  SetFont(Surface(in));
}

void FuzzText(FuzzedDataProvider& in) {
  const PBitmap b = Surface(in);
  const u32 x = Unsigned(in), y = Unsigned(in), c = Colour(in);
  const std::string text = in.ConsumeRandomLengthString(64);
  if (!Signed(x) || !Signed(y)) return;
  GetStringSize(text);
  u32 width = 0;
  if (_STRZ.cy > 0 &&
      !rt::TryRoundTo<u32>(static_cast<double>(s64{_STRZ.cx} * s64{_FH}) / _STRZ.cy, width))
    return;
  if (x > std::numeric_limits<u32>::max() - width) return;
  DrawTextXY(b, text, x, y, c);
}

void FuzzClear(FuzzedDataProvider& in) { Clear(Surface(in), Colour(in)); }

void FailLoudly() { std::abort(); }

void Once() {
  rt::AddExitHook(FailLoudly);
  _FFN.reserve(32);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (Once(), true);
  (void)ready;
  FuzzedDataProvider in(data, size);
  for (Bitmap& b : surfaces) MakeSurface(b, in);
  _PMAIN = &surfaces[0];
  feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  for (int i = 0; i < kMaxOperations && in.remaining_bytes() > 0; ++i) {
    switch (in.ConsumeIntegralInRange(0, 8)) {
      case 0: FuzzBar(in); break;
      case 1: FuzzEllipse(in); break;
      case 2: FuzzPixel(in); break;
      case 3: FuzzDrawBMP(in); break;
      case 4: FuzzFont(in); break;
      case 5: FuzzText(in); break;
      case 6: FuzzClear(in); break;
      case 7: MakeSurface(surfaces[in.ConsumeIntegralInRange(0, kSurfaces - 1)], in); break;
      default: ReleaseBMP(&surfaces[in.ConsumeIntegralInRange(0, kSurfaces - 1)]); break;
    }
  }
  fedisableexcept(FE_ALL_EXCEPT);
  for (Bitmap& b : surfaces) ReleaseBMP(&b);
  return 0;
}
