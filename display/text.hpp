/// @file
/// @brief Text: SetFont, GetStringSize, GetStringWidth, DrawTextXY, DrawTextXYUtf8, I2S, AS2PC.
///
/// @defgroup text Text
/// @brief The current font, measuring and drawing text, numbers as text.
///
/// One current font (_FNS) made from the settings _FH, _FW, _FWG, _FLT, _FUD, _FSK, _FCS,
/// _FFN; text is measured in the window context _DC (the platform's default font) and scaled
/// to _FH. Strings are 8-bit (Windows-1252) characters, except in the ...Utf8 calls, which
/// take UTF-8 (a malformed byte stands for U+FFFD). A character the font lacks is drawn as
/// the font's missing glyph.
///
/// The platform's default font (height 0, empty face) is the face fontconfig chooses for
/// "sans-serif" (DejaVu Sans on Debian) with a character cell 16 pixels high, so the first
/// SetFont sets _FH := 16. Glyphs are drawn monochrome: every pixel of a character is exactly
/// the text colour, the rest is untouched.
///
/// Short forms: DrawTextXY(S, X, Y, C) and DrawTextXYUtf8(S, X, Y, C) draw on _PMAIN;
/// SetFont() is SetFont(_PMAIN).
#pragma once

#include <string>
#include <string_view>

#include "display/state.hpp"
#include "runtime/export.hpp"

namespace display {
/// @addtogroup text
/// @{

/// Deletes the current font, makes _FNS from the font settings and selects it into B. While
/// _FH is 0 it then sets _FH to the default font's height (16). _FH, _FW or _FWG above
/// 2147483647: run-time error 201; B null or released: 216. Every rebuild calls it.
GRAVITY_DISPLAY_API void SetFont(PBitmap B);
/// SetFont(_PMAIN).
GRAVITY_DISPLAY_API void SetFont();
/// Measures S in the window context's default font into _STRZ (CX wide, CY high).
GRAVITY_DISPLAY_API void GetStringSize(std::string_view S);
/// The width of S scaled to the font height: CX * _FH / CY, rounded to the nearest (ties to
/// even); 0 when CY is 0. A width above 4294967295: run-time error 201.
GRAVITY_DISPLAY_API u32 GetStringWidth(std::string_view S);
/// Draws S (Windows-1252) in colour C with its top-left corner at (X, Y) of B; only the
/// glyphs' pixels change. Then _FX := X + GetStringWidth(S) and _FY := Y. X or Y above
/// 2147483647: run-time error 201; an overflowing _FX: 215; B null or released: 216.
GRAVITY_DISPLAY_API void DrawTextXY(PBitmap B, std::string_view S, u32 X, u32 Y, u32 C);
/// DrawTextXY on the back buffer; before CreateWin: run-time error 216.
GRAVITY_DISPLAY_API void DrawTextXY(std::string_view S, u32 X, u32 Y, u32 C);
/// GetStringWidth for UTF-8 text.
GRAVITY_DISPLAY_API u32 GetStringWidthUtf8(std::string_view S);
/// DrawTextXY for UTF-8 text, with the same cursor (_FX, _FY: where the text ends) and errors:
/// DrawTextXYUtf8(B, "Grüße €", 0, 0, WHITE) shows what the source says.
GRAVITY_DISPLAY_API void DrawTextXYUtf8(PBitmap B, std::string_view S, u32 X, u32 Y, u32 C);
/// DrawTextXYUtf8 on the back buffer; before CreateWin: run-time error 216.
GRAVITY_DISPLAY_API void DrawTextXYUtf8(std::string_view S, u32 X, u32 Y, u32 C);
/// I's decimal digits, no sign, no padding: I2S(0) is "0", I2S(4294967295) "4294967295".
GRAVITY_DISPLAY_API std::string I2S(u32 I);
/// S's characters followed by a zero byte, valid while S lives unchanged; never null (a
/// static empty string for an empty S).
GRAVITY_DISPLAY_API const char* AS2PC(const std::string& S);

/// @}
}  // namespace display
