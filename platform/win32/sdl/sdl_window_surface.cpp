// The SDL window backend's frame buffer: a window's client area handed to the drawing half
// as pixels (SDL's window surface), and presented when the drawing is done.
#include "platform/win32/sdl/sdl_window_system.hpp"

namespace win32::detail {

namespace {

bool HoldsRgbWords(const SDL_Surface& surface) {
  const Uint32 format = surface.format->format;
  return format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888;
}

// The pixels the drawing half works on: the window surface itself when its pixels are
// 0x00RRGGBB words, otherwise (a 15- or 16-bit X screen, say) a surface of such words, kept
// for the window at the window surface's size, that each present converts into the window
// surface's format. Null when no such surface can be made.
SDL_Surface* DrawingSurface(SdlWindow& w, SDL_Surface* window_surface) {
  if (HoldsRgbWords(*window_surface)) {
    SDL_FreeSurface(w.staging);
    w.staging = nullptr;
    return window_surface;
  }
  if (w.staging != nullptr &&
      (w.staging->w != window_surface->w || w.staging->h != window_surface->h)) {
    SDL_FreeSurface(w.staging);  // the program draws anew after a resize
    w.staging = nullptr;
  }
  if (w.staging == nullptr)
    w.staging = SDL_CreateRGBSurfaceWithFormat(0, window_surface->w, window_surface->h, 32,
                                               SDL_PIXELFORMAT_RGB888);
  return w.staging;
}

}  // namespace

bool SdlWindowSystem::LockClientSurface(HWND hwnd, PixelSurface& s) {
  SdlWindow* w = FindSdl(hwnd);
  if (w == nullptr || w->minimised) return false;
  if (w->lock_depth == 0) {
    // Fetched at every outermost lock: SDL replaces the surface after a resize.
    SDL_Surface* surface = Sdl([&] {
      SDL_Surface* window_surface = SDL_GetWindowSurface(w->sdl);
      return window_surface != nullptr ? DrawingSurface(*w, window_surface) : nullptr;
    });
    if (surface == nullptr) return false;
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
    if (w->surface == w->staging) {
      SDL_Surface* window_surface = SDL_GetWindowSurface(w->sdl);
      if (window_surface == nullptr) return -1;
      for (SDL_Rect r : w->dirty) {
        SDL_Rect to = r;
        SDL_BlitSurface(w->staging, &r, window_surface, &to);
      }
    }
    return SDL_UpdateWindowSurfaceRects(w->sdl, w->dirty.data(), static_cast<int>(w->dirty.size()));
  });
  w->dirty.clear();
}

void SdlWindowSystem::FreeDrawingSurface(SdlWindow& w) {
  Sdl([&] { SDL_FreeSurface(w.staging); });
  w.staging = nullptr;
  w.surface = nullptr;
}

}  // namespace win32::detail
