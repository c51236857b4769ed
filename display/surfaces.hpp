// Surfaces and primitives. Every operation without a surface argument draws into
// the back buffer _PMAIN. Colours are 0x00BBGGRR (colors.hpp); TRANSPARENT (256) means no
// outline as a pen colour and no fill as a brush colour.
//
// CreateBMP absorbs a passing shortage by retrying (5 attempts, 1 + 2 + 4 + 8 ms apart);
// when the platform still makes no context or bitmap (say 100000 x 100000, above what the
// platform allows), the program ends with run-time error 203 (out of memory) instead of
// retrying for ever. Sizes above 2147483647 end it with 201, overflowing sums with 215.
// A null PBitmap (ReleaseBMP excepted), a released one, or drawing before CreateWin made
// the back buffer ends it with 216 (access violation). ReleaseBMP clears the record's DC
// and HANDLE; the record itself stays valid for the life of the process.
#pragma once

#include <numbers>

#include "display/state.hpp"
#include "runtime/export.hpp"

namespace display {

// A full turn in radians, the end angle of a whole ellipse.
inline constexpr double TWO_PI = 2 * std::numbers::pi;
static_assert(TWO_PI == 6.283185307179586);

GRAVITY_DISPLAY_API PBitmap CreateBMP(u32 W, u32 H, u32 C);  // W x H, COLOR C, filled with C
GRAVITY_DISPLAY_API PBitmap CreateBMP(PBitmap B);  // CreateBMP(B.WIDTH, B.HEIGHT, B.COLOR)
GRAVITY_DISPLAY_API void ReleaseBMP(PBitmap B);    // the record's resources; nothing for null
GRAVITY_DISPLAY_API void ReleaseBMP();             // _PMSCR, then _PMAIN

GRAVITY_DISPLAY_API void DrawBMP(PBitmap BS, PBitmap BD, u32 XS, u32 YS, u32 WS, u32 HS, u32 XD,
                                 u32 YD, u32 WD, u32 HD, u32 C);
GRAVITY_DISPLAY_API void DrawBMP(PBitmap BS, PBitmap BD, u32 XD, u32 YD, u32 WD, u32 HD, u32 C);
GRAVITY_DISPLAY_API void DrawBMP(PBitmap BS, PBitmap BD, u32 XD, u32 YD, u32 C);
GRAVITY_DISPLAY_API void DrawBMP(PBitmap BS, PBitmap BD, u32 C);
GRAVITY_DISPLAY_API void DrawBMP(PBitmap BS, PBitmap BD);

GRAVITY_DISPLAY_API void Clear(PBitmap B, u32 C);
GRAVITY_DISPLAY_API void Clear(PBitmap B);  // with _CBG
GRAVITY_DISPLAY_API void Clear();           // _PMAIN with _CBG
GRAVITY_DISPLAY_API void Bar(PBitmap B, s32 X, s32 Y, s32 W, s32 H, u32 C);

GRAVITY_DISPLAY_API void Ellipse(PBitmap B, s32 X, s32 Y, s32 RX, s32 RY, double SA, double EA,
                                 u32 CFG, u32 CBG);
GRAVITY_DISPLAY_API void Ellipse(s32 X, s32 Y, s32 RX, s32 RY, double SA, double EA, u32 CFG,
                                 u32 CBG);
GRAVITY_DISPLAY_API void Ellipse(s32 X, s32 Y, s32 RX, s32 RY, double SA, double EA, u32 C);
GRAVITY_DISPLAY_API void Ellipse(s32 X, s32 Y, s32 RX, s32 RY, u32 C);
GRAVITY_DISPLAY_API void Circle(s32 X, s32 Y, s32 R, u32 C);

GRAVITY_DISPLAY_API void SetPixel(u32 X, u32 Y, u32 C);
GRAVITY_DISPLAY_API void SetPenColor(PBitmap B, u32 C);
GRAVITY_DISPLAY_API void SetBrushColor(PBitmap B, u32 C);
GRAVITY_DISPLAY_API u8 GetAlpha(u32 C);

}  // namespace display
