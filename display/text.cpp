/*
 * Makes the current font and measures and draws text, in 8-bit and UTF-8 variants that run in
 * parallel. Measuring leaves its extent in the shared _STRZ, which ScaledWidth reads right
 * afterwards, so nothing may measure in between. Drawing paints first and then moves the cursor
 * _FX, _FY by the scaled width.
 */
#include "display/text.hpp"

#include <charconv>

#include "display/internal.hpp"
#include "platform/win32/win32.hpp"
#include "runtime/checks.hpp"

namespace display {
namespace {

// An empty view may carry a null pointer, so it becomes "". Other views need not end in a zero
// byte, which is why callers pass the length too.
const char* Chars(std::string_view S) { return S.empty() ? "" : S.data(); }

}  // namespace

void SetFont(PBitmap B) {
  detail::Live(B);
  win32::DeleteObject(_FNS);
  const s32 height = rt::Narrow<s32>(_FH), width = rt::Narrow<s32>(_FW);
  const s32 weight = rt::Narrow<s32>(_FWG);
  _FNS = win32::CreateFontA(height, width, 0, 0, weight, _FLT, _FUD, _FSK, _FCS, 0, 0, 0, 0,
                            AS2PC(_FFN));
  win32::SelectObject(B->DC, _FNS);
  // ScaledWidth multiplies by _FH, so leaving it 0 would make every width 0.
  if (_FH == 0) {
    win32::GetTextMetricsA(_DC, &_TM);
    _FH = rt::Narrow<u32>(_TM.tmHeight);
  }
}

void SetFont() { SetFont(detail::Main()); }

void GetStringSize(std::string_view S) {
  win32::GetTextExtentPointA(_DC, Chars(S), rt::Narrow<s32>(S.size()), &_STRZ);
}

namespace {

// The width of a measured string (in _STRZ) at the font's height _FH.
u32 ScaledWidth() {
  if (_STRZ.cy > 0) {
    // The product is formed in 64 bits because cx * _FH can exceed 32. With cx 45, _FH 24 and cy
    // 16, 1080 / 16 = 67.5 gives 68.
    const s64 product = static_cast<s64>(_STRZ.cx) * static_cast<s64>(_FH);
    return rt::RoundTo<u32>(static_cast<double>(product) / static_cast<double>(_STRZ.cy));
  }
  return 0;
}

}  // namespace

u32 GetStringWidth(std::string_view S) {
  GetStringSize(S);
  return ScaledWidth();
}

u32 GetStringWidthUtf8(std::string_view S) {
  const std::u16string wide = win32::detail::Utf16FromUtf8(S);
  // The length counts UTF-16 units, so a character outside the basic plane counts as two.
  win32::GetTextExtentPoint32W(_DC, wide.c_str(), rt::Narrow<s32>(wide.size()), &_STRZ);
  return ScaledWidth();
}

void DrawTextXY(PBitmap B, std::string_view S, u32 X, u32 Y, u32 C) {
  detail::Live(B);
  win32::SetTextColor(B->DC, C);
  win32::SetBkMode(B->DC, win32::TRANSPARENT);
  win32::TextOutA(B->DC, rt::Narrow<s32>(X), rt::Narrow<s32>(Y), Chars(S),
                  rt::Narrow<s32>(S.size()));
  _FX = rt::Add(X, GetStringWidth(S));
  _FY = Y;
}

void DrawTextXY(std::string_view S, u32 X, u32 Y, u32 C) { DrawTextXY(detail::Main(), S, X, Y, C); }

void DrawTextXYUtf8(PBitmap B, std::string_view S, u32 X, u32 Y, u32 C) {
  detail::Live(B);
  const std::u16string wide = win32::detail::Utf16FromUtf8(S);
  win32::SetTextColor(B->DC, C);
  win32::SetBkMode(B->DC, win32::TRANSPARENT);
  win32::TextOutW(B->DC, rt::Narrow<s32>(X), rt::Narrow<s32>(Y), wide.c_str(),
                  rt::Narrow<s32>(wide.size()));
  _FX = rt::Add(X, GetStringWidthUtf8(S));
  _FY = Y;
}

void DrawTextXYUtf8(std::string_view S, u32 X, u32 Y, u32 C) { DrawTextXYUtf8(detail::Main(), S, X, Y, C); }

std::string I2S(u32 I) {
  // Ten digits hold the largest u32, so the conversion cannot run out of room; it writes no zero
  // byte, hence the explicit end.
  char digits[10];
  const auto result = std::to_chars(digits, digits + sizeof digits, I);
  return std::string(digits, result.ptr);
}

const char* AS2PC(const std::string& S) {
  static const char empty[1] = {0};
  return S.empty() ? empty : S.c_str();
}

}  // namespace display
