// The SDL window backend's frame buffer: a window's client area handed to the drawing half
// as pixels (SDL's window surface), and presented when the drawing is done.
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
    if (surface != w->surface) WindowContentsLost(hwnd);
    w->surface = surface;
  }
  ++w->lock_depth;
  s = PixelSurface{static_cast<std::uint32_t*>(w->surface->pixels), w->surface->w,
                   w->surface->h, w->surface->pitch / 4};
  return true;
}

void SdlWindowSystem::UnlockClientSurface(HWND hwnd, std::span<const RECT> changed) {
  SdlWindow* w = FindSdl(hwnd);
  if (w == nullptr || w->lock_depth == 0) return;
  for (const RECT& c : changed)
    if (c.left < c.right && c.top < c.bottom)
      w->dirty.push_back(SDL_Rect{c.left, c.top, c.right - c.left, c.bottom - c.top});
  if (--w->lock_depth > 0 || w->dirty.empty()) return;
  // Only the rectangles written reach the window system (an X server copies each one).
  Sdl([&] {
    return SDL_UpdateWindowSurfaceRects(w->sdl, w->dirty.data(), static_cast<int>(w->dirty.size()));
  });
  w->dirty.clear();
}

}  // namespace win32::detail
