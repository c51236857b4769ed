// A window that another client destroys just before SDL asks the server for a new drawing
// context on it (SDL makes one each time it rebuilds the window surface, after a resize).
// The context is never made: the request fails with BadDrawable, and every later use of
// the context, freeing it with the window at the latest, fails with BadGC. Neither may end
// the program: the window is simply gone.
//
// The order is made by hand here, on SDL's own connection: the window is destroyed and the
// destruction reaches the server before SDL's requests, and SDL reads no event in between.
#include <gtest/gtest.h>  // before SDL_syswm.h, whose X11 headers define None

#include <SDL.h>
#include <SDL_syswm.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/sdl_video/display_loss.hpp"
#include "platform/sdl_video/sdl_video.hpp"
#include "tests/support/xserver.hpp"

namespace {

// A step the scenario needs failed: said on stderr, with an exit code the test does not take.
[[noreturn]] void CannotSetUp(const char* what) {
  std::fprintf(stderr, "set-up failed: %s: %s\n", what, SDL_GetError());
  _exit(3);
}

SDL_SysWMinfo InfoOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11)
    CannotSetUp("no X11 window");
  return info;
}

void ContextAskedForOnAGoneWindow() {
  if (!sdl_video::Start()) CannotSetUp("no display");
  SDL_Window* window = SDL_CreateWindow("gone", 0, 0, 200, 150, SDL_WINDOW_SHOWN);
  if (window == nullptr) CannotSetUp("no window");
  sdl_video::WatchDisplay(window);
  if (SDL_GetWindowSurface(window) == nullptr) CannotSetUp("no window surface");
  SDL_UpdateWindowSurface(window);
  const SDL_SysWMinfo info = InfoOf(window);
  XSync(info.info.x11.display, False);

  // Another client's connection (not the tests' XScreen, whose error handler would replace
  // the program's for the whole process).
  Display* other = XOpenDisplay(testing_support::TestDisplay().c_str());
  if (other == nullptr) CannotSetUp("no second connection");
  XDestroyWindow(other, info.info.x11.window);
  XSync(other, False);  // the window is gone before SDL's next request
  XCloseDisplay(other);
  // A resize SDL is told of makes it rebuild the surface: a new context on the gone window.
  SDL_SetWindowSize(window, 210, 160);
  SDL_GetWindowSurface(window);
  SDL_UpdateWindowSurface(window);
  sdl_video::BeforeDestroyingGoneWindow(window);
  SDL_DestroyWindow(window);  // frees the context that was never made
  XSync(info.info.x11.display, False);
  std::fputs("went on\n", stderr);
  std::_Exit(0);
}

TEST(GoneWindow, AContextAskedForOnItAndFreedLaterEndsNothing) {
  testing_support::TestDisplay();
  unsetenv("WAYLAND_DISPLAY");
  EXPECT_EXIT(ContextAskedForOnAGoneWindow(), ::testing::ExitedWithCode(0), "^went on\n$");
}

}  // namespace
