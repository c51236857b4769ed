// The display library's state, its records, and the screen and frame metrics.
//
// Every global keeps the name programs and users know (_HW, _PMAIN, _MSCNT, ...), with its
// documented type and starting value, in namespace display. The library is single-threaded:
// no global may be touched from another thread than the program's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/win32/types.hpp"
#include "runtime/checked_array.hpp"
#include "runtime/export.hpp"

namespace display {

using u8 = std::uint8_t;
using u32 = std::uint32_t;
using s32 = std::int32_t;
using s64 = std::int64_t;

// A length-prefixed text of up to N characters (the Bitmap's FILENAME).
template <std::size_t N>
struct ShortString {
  u8 length = 0;
  std::array<char, N> chars{};
  std::string_view view() const { return std::string_view(chars.data(), length); }
};

// The surface record, fields in their documented order.
struct Bitmap {
  u32 HANDLE;  // bitmap of a memory surface; the window for the screen record
  u32 DC;      // memory context with the bitmap selected, or a context of the window
  u32 WIDTH;
  u32 HEIGHT;
  u32 COLOR;   // fill colour at creation; key colour of DrawBMP without a colour
  ShortString<255> FILENAME;  // read and written by no operation of the library
};
using PBitmap = Bitmap*;

using DrawProc = void (*)();

inline constexpr u32 _MSUSRMAX = 65536;
inline constexpr u32 _MSCNTMAX = 65536;

extern GRAVITY_DISPLAY_API double _TBEGIN;
extern GRAVITY_DISPLAY_API DrawProc _DRAW;
extern GRAVITY_DISPLAY_API u32 _HW;
extern GRAVITY_DISPLAY_API u32 _DC;
extern GRAVITY_DISPLAY_API s32 _W, _H;
extern GRAVITY_DISPLAY_API s32 _X, _Y;
extern GRAVITY_DISPLAY_API u32 _CBG;
extern GRAVITY_DISPLAY_API u32 _CFG;
extern GRAVITY_DISPLAY_API win32::WNDCLASSA _WC;
extern GRAVITY_DISPLAY_API win32::MSG _MS;
extern GRAVITY_DISPLAY_API rt::CheckedArray<win32::MSG, 1, _MSUSRMAX> _MSUSR;
extern GRAVITY_DISPLAY_API u32 _MSUSRI;  // starts at 1
extern GRAVITY_DISPLAY_API u32 _MSI;     // starts at 1
extern GRAVITY_DISPLAY_API rt::CheckedArray<double, 0, _MSCNTMAX - 1> _MSCNT;
extern GRAVITY_DISPLAY_API u32 _MSCNTI;
extern GRAVITY_DISPLAY_API u32 _MSCNTJ;
extern GRAVITY_DISPLAY_API Bitmap _MAIN;
extern GRAVITY_DISPLAY_API PBitmap _PMAIN;
extern GRAVITY_DISPLAY_API Bitmap _MSCR;
extern GRAVITY_DISPLAY_API PBitmap _PMSCR;
extern GRAVITY_DISPLAY_API bool _WINB;
extern GRAVITY_DISPLAY_API u32 _PE, _BR;
extern GRAVITY_DISPLAY_API u32 _FX, _FY;
extern GRAVITY_DISPLAY_API u32 _FW, _FH, _FWG, _FLT, _FUD, _FSK, _FCS;
extern GRAVITY_DISPLAY_API std::string _FFN;
extern GRAVITY_DISPLAY_API u32 _FNS;
extern GRAVITY_DISPLAY_API win32::SIZE _STRZ;
extern GRAVITY_DISPLAY_API win32::TEXTMETRICA _TM;

// Metric queries: each asks the platform anew.
GRAVITY_DISPLAY_API s32 GetScrWidth();      // SM_CXSCREEN
GRAVITY_DISPLAY_API s32 GetScrHeight();     // SM_CYSCREEN
GRAVITY_DISPLAY_API s32 GetBorderTitle();   // SM_CYCAPTION
GRAVITY_DISPLAY_API s32 GetBorderWidth();   // SM_CXFRAME
GRAVITY_DISPLAY_API s32 GetBorderHeight();  // SM_CYFRAME
GRAVITY_DISPLAY_API s32 GetPosX();          // outer left edge of window _HW; 0 without a window
GRAVITY_DISPLAY_API s32 GetPosY();          // outer top edge of window _HW; 0 without a window

}  // namespace display
