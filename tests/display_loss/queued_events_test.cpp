// A Wayland connection that breaks between two pumps of SDL's events while events are still
// queued for the program, as when the window's EGL surface, waiting for the compositor on a
// queue of its own, reads the compositor's last events and then the closed connection. The
// next pump must end the program as a lost display: libdecor's plugin dispatches the queue
// until it is empty, and on a broken connection libwayland dispatches nothing, so a pump
// that went ahead would spin for ever.
//
// The break is made by hand here, in the same order: the answer to a sync request is read
// into the default queue and left there, the compositor is killed, and a read on a queue of
// the test's own finds the connection closed.
#include <gtest/gtest.h>  // before SDL_syswm.h, whose X11 headers define None

#include <SDL.h>
#include <SDL_syswm.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "display/display.hpp"
#include "tests/support/weston.hpp"
#include "tests/support/x_screen.hpp"
#include "tests/support/xserver.hpp"

namespace {

using namespace std::chrono_literals;

// A step the scenario needs failed: said on stderr, with an exit code the test does not take.
[[noreturn]] void CannotSetUp(const char* what) {
  std::fprintf(stderr, "set-up failed: %s\n", what);
  _exit(3);
}

// The connection of the display library's one window.
wl_display* WindowConnection() {
  SDL_Window* window = SDL_GetWindowFromID(1);
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_WAYLAND)
    return nullptr;
  return info.info.wl.display;
}

// One read from the connection into its queues, as a reader of `own` makes it (nothing is
// dispatched); false when nothing came within `timeout` or the read failed.
bool ReadOnce(wl_display* display, wl_event_queue* own, std::chrono::milliseconds timeout) {
  if (wl_display_prepare_read_queue(display, own) != 0) return false;
  pollfd fd{wl_display_get_fd(display), POLLIN, 0};
  if (poll(&fd, 1, static_cast<int>(timeout.count())) <= 0) {
    wl_display_cancel_read(display);
    return false;
  }
  return wl_display_read_events(display) == 0;
}

bool DefaultQueueHasEvents(wl_display* display) {
  if (wl_display_prepare_read(display) != 0) return true;  // refused while events wait
  wl_display_cancel_read(display);
  return false;
}

[[noreturn]] void BreakTheConnectionWithEventsQueuedThenPump(testing_support::Weston& weston) {
  for (const auto& [name, value] : weston.ClientEnvironment()) {
    if (value) {
      setenv(name.c_str(), value->c_str(), 1);
    } else {
      unsetenv(name.c_str());
    }
  }
  display::CreateWin(200, 200, display::BLACK);
  while (display::IsNextMsg()) {
  }
  wl_display* connection = WindowConnection();
  if (connection == nullptr) CannotSetUp("no Wayland window");
  wl_event_queue* own = wl_display_create_queue(connection);
  wl_display_sync(connection);  // answered on the default queue
  wl_display_flush(connection);
  const bool answered = testing_support::WaitUntil(
      [&] {
        ReadOnce(connection, own, 50ms);
        return DefaultQueueHasEvents(connection);
      },
      5s);
  if (!answered) CannotSetUp("the compositor did not answer");
  weston.Kill();
  const bool broken = testing_support::WaitUntil(
      [&] {
        ReadOnce(connection, own, 50ms);  // what the compositor sent last, then the end
        return wl_display_get_error(connection) != 0;
      },
      5s);
  if (!broken) CannotSetUp("the connection did not break");
  if (!DefaultQueueHasEvents(connection)) CannotSetUp("no event left queued");
  alarm(10);  // a pump that spins ends here, killed by SIGALRM
  for (;;) display::IsNextMsg();
}

TEST(BrokenWaylandConnection, WithEventsStillQueuedEndsAtTheNextPumpAsALostDisplay) {
  GTEST_FLAG_SET(death_test_style, "fast");  // the child kills the parent's compositor
  testing_support::XServer server;
  testing_support::Weston weston(server.display());
  EXPECT_EXIT(BreakTheConnectionWithEventsQueuedThenPump(weston), ::testing::ExitedWithCode(1),
              "^Error: the display connection was lost\n$");
}

}  // namespace
