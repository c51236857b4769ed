// The window backend: the interface between the drawing half of platform/win32 (pure
// software) and a windowing half that shows its pixels. The drawing half never includes a
// window system; it reaches windows only through what is declared here. The one
// implementation is SDL's (SdlWindowSystem in sdl_window_system.hpp); tests install their
// own.
//
//   Window handles   CreateWindowHandle(window) gives a window a 32-bit HWND from the same
//                    table as every context, bitmap, pen, brush and font, so an HWND never
//                    equals a live GDI handle: DeleteObject(hwnd) and ReleaseDC on a memory
//                    context are harmless no-ops, as the display library relies on.
//   Window contexts  GetDC(hwnd) (gdi.hpp) makes a context of kind "window" for any live HWND.
//                    Each drawing call into it (FillRect, Pie, SetPixel, the three blits,
//                    TextOutA) runs between LockClientSurface and UnlockClientSurface of the
//                    installed backend: Lock hands out the client area's pixels as they are
//                    now (after a resize the backend fetches its surface anew), Unlock gets the
//                    rectangle that was written (client coordinates, clipped; empty when
//                    nothing was) and presents it. So a blit into a window context is what
//                    presents a frame; a copy from a bitmap that repeats the last one writes
//                    and presents only the bitmap's changed rows, as a list of bands (see
//                    gdi/changed_rows.hpp). When Lock returns false (window gone, minimised, no
//                    backend) the call draws nothing and Unlock is not called. A blit between
//                    two contexts of the same window locks it twice (destination first) and
//                    unlocks in reverse order, so Lock must allow nesting. Reading calls
//                    (GetPixel) lock too and unlock with an empty rectangle.
//   Metrics          GetSystemMetrics and GetWindowRect (system.hpp) ask the backend first;
//                    without a backend (no display) GetSystemMetrics answers 0 for every
//                    index, as Win32 does for a value it cannot give, and GetWindowRect fails.
//   Installed        the windowing half's SDL backend (sdl_window_system.hpp) from the start; it
//                    starts SDL video on first need and answers nothing without a display.
//                    SetWindowBackend replaces it (tests; nullptr: no backend at all).
//
// The backend is called on the program's thread only, like the whole drawing half.
#pragma once

#include <cstdint>
#include <span>

#include "platform/win32/gdi/surface.hpp"
#include "platform/win32/types.hpp"

namespace win32 {

class WindowBackend {
 public:
  virtual ~WindowBackend() = default;

  // The client area of `hwnd` as 0x00RRGGBB pixels, valid until the matching Unlock.
  virtual bool LockClientSurface(HWND hwnd, PixelSurface& surface) = 0;
  // Drawing into the surface is over; `changed` (possibly none, or empty ones) is what was
  // written: rectangles that do not overlap, top to bottom.
  virtual void UnlockClientSurface(HWND hwnd, std::span<const RECT> changed) = 0;
  void UnlockClientSurface(HWND hwnd, const RECT& changed) {
    UnlockClientSurface(hwnd, std::span<const RECT>(&changed, 1));
  }

  // Outer rectangle of the window in screen coordinates; false when there is no such window.
  virtual bool GetWindowRect(HWND hwnd, RECT& rect) = 0;

  // One GetSystemMetrics value; false leaves the index to the fallback (0).
  virtual bool GetSystemMetric(std::int32_t index, std::int32_t& value) = 0;
};

// Installs the backend (nullptr removes it).
void SetWindowBackend(WindowBackend* backend);
// The installed backend: the SDL one until SetWindowBackend is called.
WindowBackend* CurrentWindowBackend();

namespace detail {
WindowBackend& PlatformWindowBackend();  // the windowing half linked in (sdl/ or web/)
}  // namespace detail

// A new HWND for `window` (an opaque pointer of the windowing half); 0 when the handle table
// is full. WindowFromHandle gives the pointer back, nullptr for anything but a live window.
HWND CreateWindowHandle(void* window);
void* WindowFromHandle(HWND hwnd);
// Frees the handle. Contexts still held for the window stay valid handles but draw nothing.
bool DestroyWindowHandle(HWND hwnd);

// The window's client surface was replaced, or what it shows was lost (an expose, a resize,
// the window shown again): the next copy into it copies and presents its whole rectangle.
void WindowContentsLost(HWND hwnd);

}  // namespace win32
