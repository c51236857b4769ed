#include "platform/sdl_video/sdl_video.hpp"

#include <SDL.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/sdl_video/display_loss.hpp"
#include "platform/sdl_video/startup_watch.hpp"
#include "runtime/standard_streams.hpp"

namespace sdl_video {
namespace {

bool HasEnv(const char* name) {
  const char* value = SDL_getenv(name);
  return value != nullptr && *value != '\0';
}

// The cause in SDL's words, on a line of its own before whatever the caller reports.
void SayWhyNot(const std::string& cause) {
  std::fprintf(stderr, "Error: the display cannot be used: %s\n", cause.c_str());
  std::fflush(stderr);
}

}  // namespace

bool DisplayNamed() { return HasEnv("DISPLAY") || HasEnv("WAYLAND_DISPLAY"); }

bool IsRealDisplay() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr) return false;
  const std::string_view name = driver;
  return name == "x11" || name == "wayland";
}

bool Start(Characters characters) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  // Only the drivers that show a window: when the display named cannot be reached, SDL
  // would go on to its offscreen driver, and would probe Wayland, whose library complains
  // on stderr without a compositor. SDL 2 tries X11 first, so in a desktop session with both
  // displays (GNOME, KDE) a window would go to XWayland: a compositor's own clients are
  // native, so Wayland first when one is named, X11 if it cannot be reached.
  // SDL_VIDEODRIVER, when set, overrides this hint.
  SDL_SetHint(SDL_HINT_VIDEODRIVER, HasEnv("WAYLAND_DISPLAY") ? "wayland,x11" : "x11");
  if (!DisplayNamed()) return false;
  // The display connection must not take the number of a closed standard descriptor.
  rt::OpenClosedStandardStreams();
  InstallXHandlers();
  int failed = 0;
  {
    StartupWatch watch;
    const StartEnvironment environment(characters);
    failed = SDL_InitSubSystem(SDL_INIT_VIDEO);
  }
  if (failed != 0) {
    EndIfCompositorGoing();
    // A driver the user named is refused in SDL's words; otherwise none of the displays
    // named answered.
    SayWhyNot(HasEnv("SDL_VIDEODRIVER") ? SDL_GetError() : "the display server could not be reached");
    SDL_Quit();  // frees the hints
    return false;
  }
  if (!IsRealDisplay()) {
    SayWhyNot(std::string("SDL chose its '") + SDL_GetCurrentVideoDriver() +
              "' video driver, which shows no window");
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
