#include "platform/sdl_video/sdl_video.hpp"

#include <SDL.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/sdl_video/compositor_socket.hpp"
#include "platform/sdl_video/display_loss.hpp"
#include "platform/sdl_video/startup_watch.hpp"
#include "platform/sdl_video/x_server_probe.hpp"
#include "runtime/standard_streams.hpp"

namespace sdl_video {
namespace {

bool HasEnv(const char* name) {
  const char* value = SDL_getenv(name);
  return value != nullptr && *value != '\0';
}

constexpr const char* kUnreachable = "the display server could not be reached";

// The cause in SDL's words, on a line of its own before whatever the caller reports.
void SayWhyNot(const std::string& cause) {
  std::fprintf(stderr, "Error: the display cannot be used: %s\n", cause.c_str());
  std::fflush(stderr);
}

// Why the display SDL is about to try cannot be used, found out before SDL tries it: the
// libraries under SDL would say it on stderr in their own words (libwayland when it cannot
// name the compositor's socket, libxcb when an X server refuses the program). Empty when
// the display takes the program, and when SDL tries a driver of another kind, which the
// user named.
std::string WhyNoDisplay(bool compositor_answers) {
  const char* named = SDL_getenv("SDL_VIDEODRIVER");
  const std::string_view driver = named != nullptr ? named : "";
  if (driver == "wayland") return WaylandReachable() ? std::string() : kUnreachable;
  if (compositor_answers || (!driver.empty() && driver != "x11")) return {};
  if (!HasEnv("DISPLAY")) return driver.empty() ? kUnreachable : std::string();
  const XServerAnswer answer = AskXServer();
  if (answer.takes_clients) return {};
  if (answer.refusal.empty()) return kUnreachable;
  return "the X server refused the connection: " + answer.refusal;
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
  // would go on to its offscreen driver. SDL 2 tries X11 first, so in a desktop session with
  // both displays (GNOME, KDE) a window would go to XWayland: a compositor's own clients are
  // native, so Wayland first when a compositor answers, X11 otherwise. A compositor that does
  // not answer is not tried at all: libwayland would complain on stderr about it, and a
  // WAYLAND_DISPLAY left over from another session must not keep the program off X11.
  // SDL_VIDEODRIVER, when set, overrides this hint.
  const bool compositor_answers = HasEnv("WAYLAND_DISPLAY") && WaylandReachable();
  SDL_SetHint(SDL_HINT_VIDEODRIVER, compositor_answers ? "wayland,x11" : "x11");
  if (!DisplayNamed()) return false;
  // The display connection must not take the number of a closed standard descriptor.
  rt::OpenClosedStandardStreams();
  InstallXHandlers();
  int failed = 0;
  std::string why_not;
  {
    StartupWatch watch;
    why_not = WhyNoDisplay(compositor_answers);
    const StartEnvironment environment(
        characters, compositor_answers || HasEnv("SDL_VIDEODRIVER") ? Drivers::kMayBeWayland
                                                                    : Drivers::kX11Only);
    if (why_not.empty()) failed = SDL_InitSubSystem(SDL_INIT_VIDEO);
  }
  if (!why_not.empty()) {
    SayWhyNot(why_not);
    return false;
  }
  if (failed != 0) {
    if (compositor_answers) EndIfCompositorGoing();
    // A driver the user named is refused in SDL's words; otherwise none of the displays
    // named answered.
    SayWhyNot(HasEnv("SDL_VIDEODRIVER") ? SDL_GetError() : kUnreachable);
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
