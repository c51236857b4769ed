// A private Wayland compositor for one test: weston with its X11 back-end, its output shown
// as a window of a test's own X server (where the test reads pixels and presses keys), with
// its own runtime directory and socket, so nothing else on the machine can reach it.
//
// weston's headless back-end has no input seat, and SDL 2.26 crashes without one: hence
// the nested X11 back-end (with the pixman renderer, no GPU needed).
#pragma once

#include <string>
#include <sys/types.h>

#include "tests/support/child_process.hpp"

namespace testing_support {

class Weston {
 public:
  struct Options {
    int width = 1024;  // the output, a window at the top-left of the X screen
    int height = 768;
  };
  // Starts weston on `x_display` and returns once its socket takes clients and its output
  // window is shown; throws when it does not start.
  explicit Weston(const std::string& x_display);
  Weston(const std::string& x_display, Options options);
  ~Weston();
  Weston(const Weston&) = delete;
  Weston& operator=(const Weston&) = delete;

  // What a program needs to reach this compositor and nothing else: no DISPLAY, this
  // socket, and SDL's Wayland driver.
  ChildProcess::Environment ClientEnvironment() const;

  // Gives weston's output window the X keyboard focus and clicks at (x, y) of the output,
  // as a user would to type into the window shown there.
  void ClickToFocus(int x, int y);

  // Kills the compositor at once (SIGKILL), as a crash would, and waits until it is gone.
  void Kill();
  // Stops the compositor (SIGSTOP): clients still connect, but get no answer.
  void Freeze();

 private:
  std::string x_display_;
  pid_t owner_ = -1;
  pid_t weston_ = -1;
  std::string runtime_dir_;
  std::string socket_ = "wayland-test";
};

}  // namespace testing_support
