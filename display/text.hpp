// Text. One current font (_FNS) made from the settings _FH, _FW, _FWG, _FLT, _FUD,
// _FSK, _FCS, _FFN; text is measured in the window context _DC (the platform's default
// font) and scaled to _FH. Strings are 8-bit (Windows-1252) characters, except in the
// ...Utf8 calls, which take UTF-8 (a malformed byte stands for U+FFFD). A character the font
// lacks is drawn as the font's missing glyph.
//
// The platform's default font (height 0, empty face) is the face fontconfig chooses for
// "sans-serif" (DejaVu Sans on Debian) with a character cell 16 pixels high, so the first
// SetFont sets _FH := 16. Glyphs are drawn monochrome: every pixel of a character is
// exactly the text colour, the rest is untouched.
#pragma once

#include <string>
#include <string_view>

#include "display/state.hpp"
#include "runtime/export.hpp"

namespace display {

GRAVITY_DISPLAY_API void SetFont(PBitmap B);
GRAVITY_DISPLAY_API void SetFont();                          // for _PMAIN
GRAVITY_DISPLAY_API void GetStringSize(std::string_view S);  // into _STRZ
// CX * _FH / CY rounded, 0 when CY is 0
GRAVITY_DISPLAY_API u32 GetStringWidth(std::string_view S);
GRAVITY_DISPLAY_API void DrawTextXY(PBitmap B, std::string_view S, u32 X, u32 Y, u32 C);
GRAVITY_DISPLAY_API void DrawTextXY(std::string_view S, u32 X, u32 Y, u32 C);  // on _PMAIN
// UTF-8 text, measured and drawn as DrawTextXY does (_FX, _FY: where the text ends).
GRAVITY_DISPLAY_API u32 GetStringWidthUtf8(std::string_view S);
GRAVITY_DISPLAY_API void DrawTextXYUtf8(PBitmap B, std::string_view S, u32 X, u32 Y, u32 C);
GRAVITY_DISPLAY_API void DrawTextXYUtf8(std::string_view S, u32 X, u32 Y, u32 C);  // on _PMAIN
GRAVITY_DISPLAY_API std::string I2S(u32 I);  // decimal digits, no sign, no padding
GRAVITY_DISPLAY_API const char* AS2PC(
    const std::string& S);  // S's characters and a zero byte; never null

}  // namespace display
