// The SDL window backend's frame buffer: a window's client area handed to the drawing half
// as pixels (SDL's window surface), and presented when the drawing is done.
#include <algorithm>

#include "platform/win32/sdl/sdl_window_system.hpp"

namespace win32::detail {

bool SdlWindowSystem::LockClientSurface(HWND hwnd, PixelSurface& s) {
  SdlWindow* w = FindSdl(hwnd);
  if (w == nullptr || w->minimised) return false;
  if (w->lock_depth == 0) {
    // Fetched at every outermost lock: SDL replaces the surface after a resize.
    SDL_Surface* surface = Sdl([&] { return SDL_GetWindowSurface(w->sdl); });
    if (surface == nullptr) return false;
    const Uint32 format = surface->format->format;
    if (format != SDL_PIXELFORMAT_RGB888 && format != SDL_PIXELFORMAT_ARGB8888) return false;
    w->surface = surface;
  }
  ++w->lock_depth;
  s = PixelSurface{static_cast<std::uint32_t*>(w->surface->pixels), w->surface->w,
                   w->surface->h, w->surface->pitch / 4};
  return true;
}

void SdlWindowSystem::UnlockClientSurface(HWND hwnd, const RECT& changed) {
  SdlWindow* w = FindSdl(hwnd);
  if (w == nullptr || w->lock_depth == 0) return;
  RECT& d = w->dirty;
  if (changed.left < changed.right && changed.top < changed.bottom) {
    if (d.left >= d.right) {
      d = changed;
    } else {
      d = RECT{std::min(d.left, changed.left), std::min(d.top, changed.top),
               std::max(d.right, changed.right), std::max(d.bottom, changed.bottom)};
    }
  }
  if (--w->lock_depth > 0 || d.left >= d.right) return;
  const SDL_Rect r{d.left, d.top, d.right - d.left, d.bottom - d.top};
  d = RECT{0, 0, 0, 0};
  Sdl([&] { return SDL_UpdateWindowSurfaceRects(w->sdl, &r, 1); });
}

}  // namespace win32::detail
