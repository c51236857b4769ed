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

extern double _TBEGIN;
extern DrawProc _DRAW;
extern u32 _HW;
extern u32 _DC;
extern s32 _W, _H;
extern s32 _X, _Y;
extern u32 _CBG;
extern u32 _CFG;
extern win32::WNDCLASSA _WC;
extern win32::MSG _MS;
extern rt::CheckedArray<win32::MSG, 1, _MSUSRMAX> _MSUSR;
extern u32 _MSUSRI;  // starts at 1
extern u32 _MSI;     // starts at 1
extern rt::CheckedArray<double, 0, _MSCNTMAX - 1> _MSCNT;
extern u32 _MSCNTI;
extern u32 _MSCNTJ;
extern Bitmap _MAIN;
extern PBitmap _PMAIN;
extern Bitmap _MSCR;
extern PBitmap _PMSCR;
extern bool _WINB;
extern u32 _PE, _BR;
extern u32 _FX, _FY;
extern u32 _FW, _FH, _FWG, _FLT, _FUD, _FSK, _FCS;
extern std::string _FFN;
extern u32 _FNS;
extern win32::SIZE _STRZ;
extern win32::TEXTMETRICA _TM;

// Metric queries: each asks the platform anew.
s32 GetScrWidth();      // SM_CXSCREEN
s32 GetScrHeight();     // SM_CYSCREEN
s32 GetBorderTitle();   // SM_CYCAPTION
s32 GetBorderWidth();   // SM_CXFRAME
s32 GetBorderHeight();  // SM_CYFRAME
s32 GetPosX();          // outer left edge of window _HW; 0 without a window
s32 GetPosY();          // outer top edge of window _HW; 0 without a window

}  // namespace display
