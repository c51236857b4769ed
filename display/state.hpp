/// @file
/// @brief The display library's state, its records, and the screen and frame metrics.
///
/// @defgroup state Library state and metrics
/// @brief The globals every part of the library shares, the surface record, and the screen
/// and frame metrics.
///
/// Every global keeps the name programs and users know (_HW, _PMAIN, _MSCNT, ...), with its
/// documented type and starting value, in namespace display: everything starts as zero, null,
/// false or empty unless its line says otherwise. The library is single-threaded: no global
/// may be touched from another thread than the program's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win32/types.hpp"
#include "runtime/checked_array.hpp"
#include "runtime/export.hpp"

namespace display {
/// @addtogroup state
/// @{

using u8 = std::uint8_t;    ///< An 8-bit unsigned value (a byte, an alpha level).
using u32 = std::uint32_t;  ///< A 32-bit unsigned value: sizes, coordinates, colours, handles.
using s32 = std::int32_t;   ///< A 32-bit signed value: positions and sizes that may be negative.
using s64 = std::int64_t;   ///< A 64-bit signed value (GetMsg).

/// A length-prefixed text of up to N characters (the Bitmap's FILENAME).
template <std::size_t N>
struct ShortString {
  u8 length = 0;                ///< Characters in use.
  std::array<char, N> chars{};  ///< The characters; those past length are unused.
  /// The text in use.
  std::string_view view() const { return std::string_view(chars.data(), length); }
};

/// The surface record, fields in their documented order. CreateBMP makes one (the caller
/// owns it); the screen record is the global _MSCR. ReleaseBMP gives back its context and
/// bitmap (DC and HANDLE become 0), never the record itself.
struct Bitmap {
  u32 HANDLE;  ///< Bitmap of a memory surface; the window for the screen record.
  u32 DC;      ///< Memory context with the bitmap selected, or a context of the window.
  u32 WIDTH;   ///< Width in pixels.
  u32 HEIGHT;  ///< Height in pixels.
  u32 COLOR;   ///< Fill colour at creation; key colour of DrawBMP without a colour.
  ShortString<255> FILENAME;  ///< Read and written by no operation of the library.
};
/// A surface, as every drawing call takes it. A null one is accepted by ReleaseBMP alone.
using PBitmap = Bitmap*;

/// A parameterless procedure: the type of the redraw hook _DRAW.
using DrawProc = void (*)();

inline constexpr u32 _MSUSRMAX = 65536;  ///< Slots of the user-message store _MSUSR.
inline constexpr u32 _MSCNTMAX = 65536;  ///< Slots of the frame-stamp ring _MSCNT.

/// Timer origin in seconds: the counter's time at the window's creation (GetTimer).
extern GRAVITY_DISPLAY_API double _TBEGIN;
/// Redraw hook a program may install: called at the end of every rebuild and on every move. None at
/// start.
extern GRAVITY_DISPLAY_API DrawProc _DRAW;
/// The window handle; 0 before CreateWin.
extern GRAVITY_DISPLAY_API u32 _HW;
/// A drawing context of the window: the reference for new surfaces and for measuring text.
extern GRAVITY_DISPLAY_API u32 _DC;
/** @{ */
/// The requested size, then the outer size, then the client size (the back buffer's).
extern GRAVITY_DISPLAY_API s32 _W, _H;
/** @} */
/** @{ */
/// Screen position of the window's outer top-left corner at creation.
extern GRAVITY_DISPLAY_API s32 _X, _Y;
/** @} */
/// Background colour (CreateWin): the window's class background and Clear's default.
extern GRAVITY_DISPLAY_API u32 _CBG;
/// Foreground colour (CreateWin); kept, read by no operation of the library.
extern GRAVITY_DISPLAY_API u32 _CFG;
/// The window class record WinRegister fills in.
extern GRAVITY_DISPLAY_API win32::WNDCLASSA _WC;
/// The current message: the last one IsNextMsg or CustomMsg took; all zero at start.
extern GRAVITY_DISPLAY_API win32::MSG _MS;
/// The user-message store, slots 1 to 65536 (a slot with code 0 is empty).
extern GRAVITY_DISPLAY_API rt::CheckedArray<win32::MSG, 1, _MSUSRMAX> _MSUSR;
/// The store slot the next user message goes to; starts at 1.
extern GRAVITY_DISPLAY_API u32 _MSUSRI;
/// The store slot the next user message is taken from; starts at 1.
extern GRAVITY_DISPLAY_API u32 _MSI;
/// The frame time stamps, slots 0 to 65535 (seconds, as GetTimer returns them).
extern GRAVITY_DISPLAY_API rt::CheckedArray<double, 0, _MSCNTMAX - 1> _MSCNT;
/// Slot of the newest frame stamp.
extern GRAVITY_DISPLAY_API u32 _MSCNTI;
/// Slot of the oldest stamp still within the last second.
extern GRAVITY_DISPLAY_API u32 _MSCNTJ;
/// A copy of the back buffer's record, refreshed at each rebuild; nothing reads it.
extern GRAVITY_DISPLAY_API Bitmap _MAIN;
/// The back buffer: what every call without a surface argument draws into; null before CreateWin.
/// Replaced at every rebuild: keep no copy across IsNextMsg.
extern GRAVITY_DISPLAY_API PBitmap _PMAIN;
/// The screen record: the window as a drawing target (FreshWin copies into it).
extern GRAVITY_DISPLAY_API Bitmap _MSCR;
/// Points to _MSCR once it is built; null before CreateWin.
extern GRAVITY_DISPLAY_API PBitmap _PMSCR;
/// The window exists: true from its creation until it is destroyed (closed by the user, say).
extern GRAVITY_DISPLAY_API bool _WINB;
/** @{ */
/// The current pen and brush (SetPenColor, SetBrushColor).
extern GRAVITY_DISPLAY_API u32 _PE, _BR;
/** @} */
/** @{ */
/// Text cursor: after DrawTextXY, the x just right of the text and its y.
extern GRAVITY_DISPLAY_API u32 _FX, _FY;
/** @} */
/** @{ */
/// Font settings: average width, height (16 after the first SetFont), weight, italic, underline,
/// strike-out, character set; 0 is the platform's default for each.
extern GRAVITY_DISPLAY_API u32 _FW, _FH, _FWG, _FLT, _FUD, _FSK, _FCS;
/** @} */
/// Font face name; empty: the platform's choice (DejaVu Sans on Debian).
extern GRAVITY_DISPLAY_API std::string _FFN;
/// The current font (SetFont).
extern GRAVITY_DISPLAY_API u32 _FNS;
/// Extent of the last measured string (GetStringSize).
extern GRAVITY_DISPLAY_API win32::SIZE _STRZ;
/// Text metrics last read by SetFont (only its height is used).
extern GRAVITY_DISPLAY_API win32::TEXTMETRICA _TM;

// Metric queries: each asks the platform anew, nothing is cached. The frame metrics are the
// window manager's own frame once it has framed the window, 0 before and without one.
GRAVITY_DISPLAY_API s32 GetScrWidth();      ///< Screen width in pixels (SM_CXSCREEN).
GRAVITY_DISPLAY_API s32 GetScrHeight();     ///< Screen height in pixels (SM_CYSCREEN).
GRAVITY_DISPLAY_API s32 GetBorderTitle();   ///< Height of the title bar (SM_CYCAPTION).
GRAVITY_DISPLAY_API s32 GetBorderWidth();   ///< Frame thickness across (SM_CXFRAME).
GRAVITY_DISPLAY_API s32 GetBorderHeight();  ///< Frame thickness down (SM_CYFRAME).
/// Outer left edge of window _HW on the screen; 0 before CreateWin and once it is closed.
GRAVITY_DISPLAY_API s32 GetPosX();
/// Outer top edge of window _HW on the screen; 0 before CreateWin and once it is closed.
GRAVITY_DISPLAY_API s32 GetPosY();

/// @}
}  // namespace display
