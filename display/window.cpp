/*
 * Opens the window, keeps its surfaces in step with its size and presents the back buffer.
 * CreateWin stores size, position and colours in shared globals, and WinInit then registers the
 * class, creates the window and builds the surfaces. Creating the window re-enters this code
 * through WndProc, so WinCreateMain serves creation, resizing and set-up alike. _W and _H hold the
 * requested client size first, the outer size after WinCreate and the client size again once
 * WM_SIZE arrives.
 */
#include "display/window.hpp"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "display/colors.hpp"
#include "display/internal.hpp"
#include "display/mouse.hpp"
#include "display/surfaces.hpp"
#include "display/text.hpp"
#include "display/timing.hpp"
#include "platform/win32/win32.hpp"
#include "runtime/checks.hpp"
#include "runtime/freeze.hpp"

namespace display {
namespace {

constexpr const char* kClassName = "DefaultClass";
constexpr win32::DWORD kWindowStyle = 0x10CF0000;  // WS_OVERLAPPEDWINDOW | WS_VISIBLE

// A variable that is set but empty counts as not named.
bool Named(const char* variable) {
  const char* value = std::getenv(variable);
  return value != nullptr && *value != '\0';
}

// When a display was named, the platform has already said why it cannot be used.
[[noreturn]] void NoWindow() {
  const char* why = win32::LastWindowError();
  const bool unnamed = !Named("DISPLAY") && !Named("WAYLAND_DISPLAY");
  std::fprintf(stderr, "Error: cannot open the window: %s%s\n", why,
               std::strcmp(why, win32::kNoDisplay) == 0 && unnamed ? " (is DISPLAY set?)" : "");
  std::fflush(stderr);
  std::exit(1);
}

}  // namespace

void CreateWin(u32 W, u32 H, u32 CFG, u32 CBG) {
  _W = rt::Narrow<s32>(W);
  _H = rt::Narrow<s32>(H);
  // Computed while _W is still the client width: a 1920 pixel screen and W = 800 give 560. A
  // window wider than the screen gives a negative difference, which Max turns into 0.
  _X = Max(0, rt::Sub(GetScrWidth(), _W) / 2);
  _Y = Max(0, rt::Sub(GetScrHeight(), _H) / 2);
  _CBG = CBG;
  _CFG = CFG;
  // The colours must be stored by now, because WinRegister makes the class brush from _CBG.
  WinInit();
  win32::SetBkMode(_DC, win32::TRANSPARENT);
  Clear();
}

void CreateWin(u32 W, u32 H, u32 C) { CreateWin(W, H, 0xFFFFFF, C); }

void SetWinTitle(std::string_view S) {
  if (!_WINB) return;
  win32::SetWindowTextW(_HW, win32::detail::Utf16FromUtf8(S).c_str());
}

void FreshWin() {
  DrawBMP(detail::Main(), _PMSCR);
  AddFPS();
  rt::CountFrame();
}

void WinInit() {
  WinRegister();
  WinCreate();
  WinCreateMain();
}

win32::ATOM WinRegister() {
  _WC.style = 0;
  _WC.lpfnWndProc = WndProc;
  _WC.cbClsExtra = 0;
  _WC.cbWndExtra = 0;
  _WC.hInstance = win32::GetModuleHandleA(nullptr);
  _WC.hIcon = 0;
  _WC.hCursor = 0;
  _WC.hbrBackground = win32::CreateSolidBrush(_CBG);
  _WC.lpszMenuName = nullptr;
  _WC.lpszClassName = kClassName;
  return win32::RegisterClassA(&_WC);
}

void WinCreate() {
  // With a border of 4 each way and a caption of 20, a client area of 800 x 600 becomes 808 x 628.
  // The sizes must be final before the creation call, since WndProc builds surfaces from them
  // during it.
  _W = rt::Add(_W, rt::Mul(2, GetBorderWidth()));
  _H = rt::Add(rt::Add(_H, rt::Mul(2, GetBorderHeight())), GetBorderTitle());
  _HW = win32::CreateWindowExA(0, kClassName, nullptr, kWindowStyle, _X, _Y, _W, _H, 0, 0,
                               win32::GetModuleHandleA(nullptr), nullptr);
  if (_HW == 0) NoWindow();
}

void WinCreateMain() {
  ReleaseBMP();
  detail::RenewWindowContext();
  _MSCR.HANDLE = _HW;
  _MSCR.DC = _DC;
  _MSCR.WIDTH = rt::Narrow<u32>(_W);
  _MSCR.HEIGHT = rt::Narrow<u32>(_H);
  _MSCR.COLOR = TRANSPARENT;
  _PMSCR = &_MSCR;
  // The back buffer's record is reused: a rebuild gives back the old surface's resources
  // (ReleaseBMP above) and makes the new surface in the same record, so resizing never
  // leaks records.
  if (_PMAIN == nullptr) _PMAIN = new Bitmap{};
  detail::MakeSurface(*_PMAIN, _PMSCR->WIDTH, _PMSCR->HEIGHT, _PMSCR->COLOR);
  // _MAIN is a copy by value, so it is refreshed after every rebuild; otherwise it would still
  // describe the surface just released.
  _MAIN = *_PMAIN;
  // The new surface has no font selected yet. _DRAW runs last so that it finds the surfaces and
  // the font ready.
  SetFont();
  if (_DRAW != nullptr) _DRAW();
}

win32::LRESULT WndProc(u32 HW, u32 UM, s32 WP, s32 LP) {
  switch (UM) {
    case win32::WM_CREATE:
      WinCreateMain();
      win32::DragAcceptFiles(HW, win32::TRUE);
      win32::timeBeginPeriod(1);
      _WINB = true;
      _TBEGIN = GetTimer();
      return 0;
    case win32::WM_DESTROY:
      // Pairs with the timeBeginPeriod(1) made at creation; the platform expects each request to
      // be matched with the same value.
      win32::timeEndPeriod(1);
      _WINB = false;
      return 0;
    case win32::WM_MOVE:
      if (_DRAW != nullptr) _DRAW();
      return 0;
    case win32::WM_SIZE:
      // LP packs the width in its low 16 bits and the height above them: 39322400 gives 800 and
      // 600.
      _W = LP % 65536;
      _H = LP / 65536;
      WinCreateMain();
      return 0;
    case win32::WM_SETCURSOR: {
      const s32 px = GetMousePosX(), py = GetMousePosY();
      if (px >= 0 && py >= 0 && px <= _W && py <= _H) {
        win32::SetCursor(win32::LoadCursorA(0, win32::IDC_ARROW));
        return 0;
      }
      // Over the frame the default handling picks the cursor, such as the resize arrows.
      return win32::DefWindowProcA(HW, UM, WP, LP);
    }
    case win32::WM_USER:
      detail::StoreUserMessage(WP, LP);
      return 0;
    default:
      return win32::DefWindowProcA(HW, UM, WP, LP);
  }
}

}  // namespace display
