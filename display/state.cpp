/*
 * Defines the globals the library's parts share, in their state before any window exists, and
 * reads metrics from the platform, of which only the window position depends on _HW.
 */
#include "display/state.hpp"

#include "platform/win32/win32.hpp"

namespace display {

double _TBEGIN = 0;
DrawProc _DRAW = nullptr;
u32 _HW = 0;
u32 _DC = 0;
s32 _W = 0, _H = 0;
s32 _X = 0, _Y = 0;
u32 _CBG = 0;
u32 _CFG = 0;
win32::WNDCLASSA _WC{};
win32::MSG _MS{};
rt::CheckedArray<win32::MSG, 1, _MSUSRMAX> _MSUSR{};
// This and _MSI start at 1 because _MSUSR's slots run from 1; 0 would be out of its bounds.
u32 _MSUSRI = 1;
u32 _MSI = 1;
rt::CheckedArray<double, 0, _MSCNTMAX - 1> _MSCNT{};
u32 _MSCNTI = 0;
u32 _MSCNTJ = 0;
Bitmap _MAIN{};
PBitmap _PMAIN = nullptr;
Bitmap _MSCR{};
PBitmap _PMSCR = nullptr;
bool _WINB = false;
u32 _PE = 0, _BR = 0;
u32 _FX = 0, _FY = 0;
u32 _FW = 0, _FH = 0, _FWG = 0, _FLT = 0, _FUD = 0, _FSK = 0, _FCS = 0;
std::string _FFN;
u32 _FNS = 0;
win32::SIZE _STRZ{};
win32::TEXTMETRICA _TM{};

s32 GetScrWidth() { return win32::GetSystemMetrics(win32::SM_CXSCREEN); }
s32 GetScrHeight() { return win32::GetSystemMetrics(win32::SM_CYSCREEN); }
s32 GetBorderTitle() { return win32::GetSystemMetrics(win32::SM_CYCAPTION); }
s32 GetBorderWidth() { return win32::GetSystemMetrics(win32::SM_CXFRAME); }
s32 GetBorderHeight() { return win32::GetSystemMetrics(win32::SM_CYFRAME); }

s32 GetPosX() {
  // The zeros stand when GetWindowRect fails, as it does without a window, so the result is 0.
  win32::RECT r{0, 0, 0, 0};
  win32::GetWindowRect(_HW, &r);
  return r.left;
}

s32 GetPosY() {
  win32::RECT r{0, 0, 0, 0};
  win32::GetWindowRect(_HW, &r);
  return r.top;
}

}  // namespace display
