/// @file
/// @brief Surfaces and primitives: CreateBMP, ReleaseBMP, DrawBMP, Clear, Bar, Ellipse, Circle,
/// SetPixel.
///
/// @defgroup surfaces Surfaces and primitives
/// @brief Memory surfaces, copies with a key colour or a blend, filled shapes and pixels.
///
/// Every operation without a surface argument draws into the back buffer _PMAIN. Colours are
/// 0x00BBGGRR (@ref colours); TRANSPARENT (256) means no outline as a pen colour and no fill
/// as a brush colour. Nothing is cached: every call makes its pen and brush anew.
///
/// Errors. CreateBMP absorbs a passing shortage by retrying (5 attempts, 1 + 2 + 4 + 8 ms
/// apart); when the platform still makes no context or bitmap (say 100000 x 100000, above
/// what the platform allows), the program ends with run-time error 203 (out of memory)
/// instead of retrying for ever. Sizes above 2147483647 end it with 201, overflowing sums
/// with 215. A null PBitmap (ReleaseBMP excepted), a released one, or drawing before
/// CreateWin made the back buffer ends it with 216 (access violation), the report preceded
/// by a line that names which: "a drawing call on a null surface", "a drawing call on a
/// released surface: ReleaseBMP gave it back", "a drawing call before CreateWin: the window
/// has no surface yet". ReleaseBMP clears the
/// record's DC and HANDLE; the record itself stays valid for the life of the process.
///
/// The short forms of each family:
///
/// | call | is |
/// |---|---|
/// | `CreateBMP(B)` | `CreateBMP(B->WIDTH, B->HEIGHT, B->COLOR)` |
/// | `ReleaseBMP()` | `ReleaseBMP(_PMSCR)`, then `ReleaseBMP(_PMAIN)` |
/// | `DrawBMP(BS, BD, XD, YD, WD, HD, C)` | `DrawBMP(BS, BD, 0, 0, BS->WIDTH, BS->HEIGHT, XD, YD, WD, HD, C)` |
/// | `DrawBMP(BS, BD, XD, YD, C)` | `DrawBMP(BS, BD, XD, YD, BS->WIDTH, BS->HEIGHT, C)` |
/// | `DrawBMP(BS, BD, C)` | `DrawBMP(BS, BD, 0, 0, C)` |
/// | `DrawBMP(BS, BD)` | `DrawBMP(BS, BD, BS->COLOR)` |
/// | `Clear(B)` | `Clear(B, _CBG)` |
/// | `Clear()` | `Clear(_PMAIN)` |
/// | `Ellipse(X, Y, RX, RY, SA, EA, CFG, CBG)` | the full form on `_PMAIN` |
/// | `Ellipse(X, Y, RX, RY, SA, EA, C)` | `Ellipse(X, Y, RX, RY, SA, EA, C, C)` |
/// | `Ellipse(X, Y, RX, RY, C)` | `Ellipse(X, Y, RX, RY, 0, TWO_PI, C)` |
/// | `Circle(X, Y, R, C)` | `Ellipse(X, Y, R, R, C)` |
#pragma once

#include <numbers>

#include "display/state.hpp"
#include "runtime/export.hpp"

namespace display {
/// @addtogroup surfaces
/// @{

/// A full turn in radians, the end angle of a whole ellipse.
inline constexpr double TWO_PI = 2 * std::numbers::pi;
static_assert(TWO_PI == 6.283185307179586);

/// A new memory surface of W x H pixels with COLOR C, filled with C (with TRANSPARENT:
/// unfilled). The caller owns it; give its resources back with ReleaseBMP. Above the
/// platform's limit: run-time error 203; W or H above 2147483647: 201.
GRAVITY_DISPLAY_API PBitmap CreateBMP(u32 W, u32 H, u32 C);
/// A new surface of B's size and COLOR (its pixels are not copied). B null or released: 216.
GRAVITY_DISPLAY_API PBitmap CreateBMP(PBitmap B);
/// Gives back B's context and bitmap (B->DC and B->HANDLE become 0); nothing for null. The
/// record stays valid, but drawing into it again is run-time error 216.
GRAVITY_DISPLAY_API void ReleaseBMP(PBitmap B);
/// Releases the screen record _PMSCR, then the back buffer _PMAIN (the rebuild's first step).
GRAVITY_DISPLAY_API void ReleaseBMP();

/// Draws the rectangle (XS, YS, WS x HS) of BS into the rectangle (XD, YD, WD x HD) of BD,
/// stretched when the sizes differ, leaving out every source pixel of the key colour C & 0xFFFFFF.
///
/// C's top byte (GetAlpha) blends: 0 copies opaquely, 255 leaves BD unchanged, A in between
/// shows the source at (255 - A) / 255 over the old destination (key pixels excepted). In the
/// blended form XD, YD, WD or HD above 2147483647: run-time error 201. BS or BD null or
/// released: 216.
GRAVITY_DISPLAY_API void DrawBMP(PBitmap BS, PBitmap BD, u32 XS, u32 YS, u32 WS, u32 HS, u32 XD,
                                 u32 YD, u32 WD, u32 HD, u32 C);
/// All of BS into (XD, YD, WD x HD) of BD, key colour and alpha C.
GRAVITY_DISPLAY_API void DrawBMP(PBitmap BS, PBitmap BD, u32 XD, u32 YD, u32 WD, u32 HD, u32 C);
/// All of BS at (XD, YD) of BD, unscaled, key colour and alpha C.
GRAVITY_DISPLAY_API void DrawBMP(PBitmap BS, PBitmap BD, u32 XD, u32 YD, u32 C);
/// All of BS at BD's top-left corner, key colour and alpha C.
GRAVITY_DISPLAY_API void DrawBMP(PBitmap BS, PBitmap BD, u32 C);
/// All of BS at BD's top-left corner with BS's own COLOR as the key colour (so a surface made
/// with CreateBMP(W, H, C) and not drawn on copies nothing).
GRAVITY_DISPLAY_API void DrawBMP(PBitmap BS, PBitmap BD);

/// Fills the whole of B with C (TRANSPARENT: no change). B null or released: run-time error 216.
GRAVITY_DISPLAY_API void Clear(PBitmap B, u32 C);
/// Fills the whole of B with the background colour _CBG.
GRAVITY_DISPLAY_API void Clear(PBitmap B);
/// Fills the back buffer with the background colour _CBG; before CreateWin: run-time error 216.
GRAVITY_DISPLAY_API void Clear();
/// Fills the W x H pixels from (X, Y) of B with C, no outline: right and bottom edges
/// exclusive, so Bar(B, 10, 10, 5, 5, C) fills x and y 10 to 14. Parts off the surface are
/// clipped. An overflowing X + W or Y + H: run-time error 215; B null or released: 216.
GRAVITY_DISPLAY_API void Bar(PBitmap B, s32 X, s32 Y, s32 W, s32 H, u32 C);

/// An ellipse sector of B centred at (X, Y) with radii RX, RY, from angle SA to angle EA
/// (radians), outline CFG, fill CBG.
///
/// Angles run from the positive x axis towards the positive y axis (clockwise on the screen,
/// y being down); the sector runs from SA's radial counterclockwise on the screen to EA's,
/// and equal radials give the whole ellipse with one radius drawn. So 0 to TWO_PI is a whole
/// ellipse, 0 to pi / 2 all but its lower-right quarter. TRANSPARENT as CFG: no outline; as
/// CBG: no fill. A coordinate that does not fit 32 bits: run-time error 201 or 215; B null or
/// released: 216.
GRAVITY_DISPLAY_API void Ellipse(PBitmap B, s32 X, s32 Y, s32 RX, s32 RY, double SA, double EA,
                                 u32 CFG, u32 CBG);
/// The sector on the back buffer, outline CFG and fill CBG.
GRAVITY_DISPLAY_API void Ellipse(s32 X, s32 Y, s32 RX, s32 RY, double SA, double EA, u32 CFG,
                                 u32 CBG);
/// The sector on the back buffer, outline and fill C.
GRAVITY_DISPLAY_API void Ellipse(s32 X, s32 Y, s32 RX, s32 RY, double SA, double EA, u32 C);
/// A whole filled ellipse on the back buffer in C: bounding box (X - RX, Y - RY) to (X + RX,
/// Y + RY).
GRAVITY_DISPLAY_API void Ellipse(s32 X, s32 Y, s32 RX, s32 RY, u32 C);
/// A filled disc of radius R in C on the back buffer: Circle(320, 320, 10, WHITE) fills the box
/// (310, 310) to (330, 330).
GRAVITY_DISPLAY_API void Circle(s32 X, s32 Y, s32 R, u32 C);

/// One pixel (X, Y) of the back buffer in colour C; off the surface it is dropped. X or Y
/// above 2147483647: run-time error 201; before CreateWin: 216.
GRAVITY_DISPLAY_API void SetPixel(u32 X, u32 Y, u32 C);
/// Replaces the current pen _PE with a solid 1-pixel pen of colour C (TRANSPARENT: a pen that
/// draws nothing) and selects it into B. B null or released: run-time error 216.
GRAVITY_DISPLAY_API void SetPenColor(PBitmap B, u32 C);
/// Replaces the current brush _BR with a solid brush of colour C (TRANSPARENT: a brush that
/// fills nothing) and selects it into B. B null or released: run-time error 216.
GRAVITY_DISPLAY_API void SetBrushColor(PBitmap B, u32 C);
/// C's top byte, the alpha level DrawBMP blends with: 0 opaque, 255 invisible.
GRAVITY_DISPLAY_API u8 GetAlpha(u32 C);

/// @}
}  // namespace display
