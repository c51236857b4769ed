// Win32 types, records and constants, with their Win32 names, as a 32-bit Windows program
// sees them: every handle is a 32-bit number, WPARAM and LPARAM are signed 32-bit values.
//
// Pure declarations: no window system, no SDL. The display library's globals are built
// from these records (MSG, WNDCLASSA, TEXTMETRICA, SIZE), so a program that includes the
// library's header sees them too.
#pragma once

#include <cstdint>

#include "runtime/export.hpp"

namespace win32 {

using BOOL = std::int32_t;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using LONG = std::int32_t;
using ATOM = std::uint16_t;
using WPARAM = std::int32_t;
using LPARAM = std::int32_t;
using LRESULT = std::int32_t;
using COLORREF = std::uint32_t;  // 0x00BBGGRR

// Handles: 32-bit numbers from one table (handles.hpp), so that no two live objects of any
// kind, windows included, ever share a value; 0 is never a valid handle.
using HANDLE = std::uint32_t;
using HGDIOBJ = HANDLE;
using HDC = HANDLE;
using HBITMAP = HANDLE;
using HPEN = HANDLE;
using HBRUSH = HANDLE;
using HFONT = HANDLE;
using HWND = HANDLE;
using HINSTANCE = HANDLE;
using HICON = HANDLE;
using HCURSOR = HANDLE;
using HMENU = HANDLE;

inline constexpr BOOL FALSE = 0;
inline constexpr BOOL TRUE = 1;

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

struct POINT {
  LONG x;
  LONG y;
};

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

struct SIZE {
  LONG cx;
  LONG cy;
};

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

struct WNDCLASSA {
  UINT style;
  WNDPROC lpfnWndProc;
  std::int32_t cbClsExtra;
  std::int32_t cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  const char* lpszMenuName;
  const char* lpszClassName;
};

struct TEXTMETRICA {
  LONG tmHeight;
  LONG tmAscent;
  LONG tmDescent;
  LONG tmInternalLeading;
  LONG tmExternalLeading;
  LONG tmAveCharWidth;
  LONG tmMaxCharWidth;
  LONG tmWeight;
  LONG tmOverhang;
  LONG tmDigitizedAspectX;
  LONG tmDigitizedAspectY;
  BYTE tmFirstChar;
  BYTE tmLastChar;
  BYTE tmDefaultChar;
  BYTE tmBreakChar;
  BYTE tmItalic;
  BYTE tmUnderlined;
  BYTE tmStruckOut;
  BYTE tmPitchAndFamily;
  BYTE tmCharSet;
};

struct BLENDFUNCTION {
  BYTE BlendOp;
  BYTE BlendFlags;
  BYTE SourceConstantAlpha;
  BYTE AlphaFormat;
};

// GetStockObject
inline constexpr std::int32_t WHITE_BRUSH = 0;
inline constexpr std::int32_t LTGRAY_BRUSH = 1;
inline constexpr std::int32_t GRAY_BRUSH = 2;
inline constexpr std::int32_t DKGRAY_BRUSH = 3;
inline constexpr std::int32_t BLACK_BRUSH = 4;
inline constexpr std::int32_t NULL_BRUSH = 5;
inline constexpr std::int32_t HOLLOW_BRUSH = NULL_BRUSH;
inline constexpr std::int32_t WHITE_PEN = 6;
inline constexpr std::int32_t BLACK_PEN = 7;
inline constexpr std::int32_t NULL_PEN = 8;
inline constexpr std::int32_t SYSTEM_FONT = 13;
inline constexpr std::int32_t DEFAULT_GUI_FONT = 17;

// GetObjectType
inline constexpr DWORD OBJ_PEN = 1;
inline constexpr DWORD OBJ_BRUSH = 2;
inline constexpr DWORD OBJ_DC = 3;
inline constexpr DWORD OBJ_FONT = 6;
inline constexpr DWORD OBJ_BITMAP = 7;
inline constexpr DWORD OBJ_MEMDC = 10;

// CreatePen styles
inline constexpr std::int32_t PS_SOLID = 0;
inline constexpr std::int32_t PS_NULL = 5;

// SetBkMode
inline constexpr std::int32_t TRANSPARENT = 1;
inline constexpr std::int32_t OPAQUE = 2;

// Raster operation, blend record
inline constexpr DWORD SRCCOPY = 0x00CC0020;
inline constexpr BYTE AC_SRC_OVER = 0;

// Font weights and quality
inline constexpr std::int32_t FW_DONTCARE = 0;
inline constexpr std::int32_t FW_NORMAL = 400;
inline constexpr std::int32_t FW_BOLD = 700;
inline constexpr DWORD ANSI_CHARSET = 0;
inline constexpr DWORD DEFAULT_QUALITY = 0;

// GetSystemMetrics
inline constexpr std::int32_t SM_CXSCREEN = 0;
inline constexpr std::int32_t SM_CYSCREEN = 1;
inline constexpr std::int32_t SM_CYCAPTION = 4;
inline constexpr std::int32_t SM_CXFRAME = 32;
inline constexpr std::int32_t SM_CYFRAME = 33;

inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

}  // namespace win32
