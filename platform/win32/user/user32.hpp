// platform/win32, windowing half: windows, the message queue and input, over SDL2, with the
// Win32 names and meanings the display library relies on (and the few shell32 and winmm
// calls that belong with a window).
//
// Message model. Everything here runs on the program's thread (the thread that first used a
// window), except PostMessageA and SendMessageA, which any thread may call.
//   - Window procedures run only on the program's thread: inside CreateWindowExA (WM_CREATE,
//     WM_ERASEBKGND, WM_SIZE with the client size, WM_MOVE with the client position, all
//     before it returns), inside PeekMessageA and DispatchMessageA, and inside SendMessageA
//     and DestroyWindow called on that thread.
//   - PeekMessageA first delivers what other threads sent (to the window procedure) and
//     posted (to the queue), then reads the window system: size, move, close, expose and
//     cursor changes are *sent* to the window procedure there and then (WM_SIZE, WM_MOVE,
//     WM_CLOSE, WM_PAINT, WM_SETCURSOR); keys and the mouse become *posted* messages.
//     Posted messages form one FIFO per program; PeekMessageA hands back the oldest one
//     for the window (and the code range) asked for.
//   - The window system is read at most once a millisecond (reading it costs a system call of
//     several microseconds): an empty PeekMessageA costs well under a microsecond, and
//     events reach the queue at most a millisecond late.
//   - Input: WM_KEYDOWN 256 / WM_KEYUP 257 with the virtual-key code in WPARAM (Shift, Ctrl
//     and Alt as VK_SHIFT 16, VK_CONTROL 17, VK_MENU 18, as Win32 reports them) and LPARAM
//     = repeat count 1, set-1 scan code in bits 16-23, bit 24 for extended keys, bit 30
//     for a key already down (auto-repeat), bits 30 and 31 on key-up; Alt combinations are
//     WM_KEYDOWN too (no WM_SYSKEYDOWN). Keys without a virtual-key code post nothing.
//     TranslateMessage queues WM_CHAR 258 (behind what is pending) only for a key-down
//     that produced printable text, one message per character in Windows-1252 ('?' where
//     the code page has none): Escape, Enter, Tab, Backspace and Ctrl combinations queue
//     none. Mouse: WM_MOUSEMOVE (consecutive moves coalesce into the newest), the button
//     messages of the left, right, middle and X buttons, all with client coordinates in
//     LPARAM and the MK_ flags in WPARAM; no double-click messages (classes have no
//     CS_DBLCLKS here), no wheel.
//   - DefWindowProcA: WM_CLOSE destroys the window (WM_DESTROY is sent, its posted
//     messages are dropped); WM_PAINT sends WM_ERASEBKGND, whose default fills the client
//     area with the class brush; WM_SETCURSOR in the client area shows the class cursor
//     (none: unchanged). Anything else: 0.
//   - Frame model (GetSystemMetrics SM_CXFRAME, SM_CYFRAME, SM_CYCAPTION, and
//     GetWindowRect): the frame the window manager drew around the program's most recently
//     framed window: left border, bottom border, and top border minus bottom border, 0
//     without a window manager or before the first window is framed. The outer rectangle is
//     always the client rectangle grown by these values, so client coordinates derived from
//     it are exact; CreateWindowExA takes the outer size the same way, so the client area is
//     exactly the size asked for.
//   - The client area is presented through the window surface of SDL (XRGB8888, shared
//     memory XImages on X11): a drawing call into a window context presents what it wrote.
//
// Where this differs from Win32 (documented choices): no child windows, menus or
// non-client messages; of the styles only WS_VISIBLE and WS_THICKFRAME (resizable) count;
// WM_CREATE's LPARAM is 0 (a CREATESTRUCT pointer does not fit a 32-bit LPARAM); a close
// request from the window manager reaches the window procedure as WM_CLOSE;
// PostMessageA with window 0 fails (no thread messages); LoadCursorA knows IDC_ARROW only,
// by number; every window takes dropped files and ignores them (no WM_DROPFILES), so
// DragAcceptFiles has nothing to change; timeBeginPeriod and timeEndPeriod only check their
// argument (Linux timers are fine-grained already).
#pragma once

#include <cstdint>

#include "platform/win32/types.hpp"
#include "runtime/export.hpp"

namespace win32 {

// Window messages
inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_XBUTTONDOWN = 0x020B;
inline constexpr UINT WM_XBUTTONUP = 0x020C;
inline constexpr UINT WM_USER = 0x0400;

// WM_SIZE's WPARAM
inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
inline constexpr WPARAM SIZE_MAXIMIZED = 2;

// Mouse messages' WPARAM
inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;
inline constexpr WPARAM MK_XBUTTON1 = 0x0020;
inline constexpr WPARAM MK_XBUTTON2 = 0x0040;
inline constexpr WORD XBUTTON1 = 0x0001;
inline constexpr WORD XBUTTON2 = 0x0002;

// WM_SETCURSOR's hit-test code (low word of LPARAM)
inline constexpr WORD HTCLIENT = 1;

// Window styles
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_OVERLAPPEDWINDOW = 0x00CF0000;

// PeekMessageA
inline constexpr UINT PM_NOREMOVE = 0x0000;
inline constexpr UINT PM_REMOVE = 0x0001;

// LoadCursorA
inline constexpr UINT IDC_ARROW = 32512;

// timeBeginPeriod, timeEndPeriod
using MMRESULT = UINT;
inline constexpr MMRESULT TIMERR_NOERROR = 0;
inline constexpr MMRESULT TIMERR_NOCANDO = 97;

constexpr LPARAM MAKELPARAM(std::int32_t low, std::int32_t high) {
  return static_cast<LPARAM>((static_cast<std::uint32_t>(high) << 16) |
                             (static_cast<std::uint32_t>(low) & 0xFFFFu));
}
constexpr WORD LOWORD(std::int32_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::int32_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }

// The program's instance handle for nullptr, 0 for any other module.
GRAVITY_DISPLAY_API HINSTANCE GetModuleHandleA(const char* module_name);

// 0 when the name is taken (case-insensitive).
GRAVITY_DISPLAY_API ATOM RegisterClassA(const WNDCLASSA* wc);
// window_name is the title, in Windows-1252 like every string of the "A" functions.
GRAVITY_DISPLAY_API HWND CreateWindowExA(DWORD ex_style, const char* class_name,
                                         const char* window_name, DWORD style, std::int32_t x,
                                         std::int32_t y, std::int32_t width, std::int32_t height,
                                         HWND parent, HMENU menu, HINSTANCE instance, void* param);
GRAVITY_DISPLAY_API BOOL DestroyWindow(HWND hwnd);
// The title of a window, in UTF-16 up to a zero (unpaired surrogates show as U+FFFD). FALSE
// for an unknown window, a null text, or a call from another thread.
GRAVITY_DISPLAY_API BOOL SetWindowTextW(HWND hwnd, const char16_t* text);
GRAVITY_DISPLAY_API LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

GRAVITY_DISPLAY_API BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max,
                                      UINT remove);
GRAVITY_DISPLAY_API BOOL TranslateMessage(const MSG* msg);
GRAVITY_DISPLAY_API LRESULT DispatchMessageA(const MSG* msg);
// FALSE once 10,000 messages wait in the queue (from any thread), as Win32's default limit.
GRAVITY_DISPLAY_API BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wparam,
                                      LPARAM lparam);  // any thread
GRAVITY_DISPLAY_API LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wparam,
                                         LPARAM lparam);  // any thread

GRAVITY_DISPLAY_API BOOL GetCursorPos(POINT* point);  // screen coordinates
GRAVITY_DISPLAY_API HCURSOR LoadCursorA(HINSTANCE instance, UINT cursor_id);
GRAVITY_DISPLAY_API HCURSOR SetCursor(HCURSOR cursor);

// Beyond Win32: why the last CreateWindowExA on the program's thread returned 0, in words
// for a user ("" when none has failed): kNoDisplay exactly when no X11 or Wayland display
// could be reached, otherwise what went wrong (the window system's own words, where it
// refused the window or its surface).
inline constexpr const char kNoDisplay[] = "no usable X11 or Wayland display";
GRAVITY_DISPLAY_API const char* LastWindowError();

GRAVITY_DISPLAY_API void DragAcceptFiles(HWND hwnd, BOOL accept);  // shell32
GRAVITY_DISPLAY_API MMRESULT timeBeginPeriod(UINT period);         // winmm
GRAVITY_DISPLAY_API MMRESULT timeEndPeriod(UINT period);           // winmm

}  // namespace win32
