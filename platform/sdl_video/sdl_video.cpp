#include "platform/sdl_video/sdl_video.hpp"

#include <SDL.h>

#include <string_view>

namespace sdl_video {
namespace {

bool HasEnv(const char* name) {
  const char* value = SDL_getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

bool DisplayNamed() { return HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY"); }

bool IsRealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  const std::string_view name = driver;
  return name == "x11" || name == "wayland";
}

bool Start() {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // SDL 2 tries X11 first, so in a desktop session with both displays (GNOME, KDE) a window
  // would go to XWayland. A compositor's own clients are native: Wayland first when one is
  // named, X11 if it cannot be reached. SDL_VIDEODRIVER, when set, overrides this hint.
  if (HasEnv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland,x11");
  if (!DisplayNamed() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  if (!IsRealDisplay()) {
    SDL_Quit();  // nothing else of SDL's is in use yet; this also frees its hints
    return false;
  }
  // On X11, shared-memory XImages present a 640 x 640 frame about eight times faster than a
  // texture through Mesa's software renderer (bench/display_window_bench.cpp). SDL's
  // Wayland driver has no such path: there the window surface is always a texture. SDL reads
  // the hint when it makes the first window surface, so it can still be set here.
  if (std::string_view(SDL_GetCurrentVideoDriver()) == "x11")
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  return true;
}

}  // namespace sdl_video
