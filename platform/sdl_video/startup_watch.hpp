// A watch over the display connection while SDL starts and makes a window.
//
// SDL 2.26 does not notice a Wayland compositor that goes away while it waits for it: it
// then spins for ever in its loops that wait for the compositor's answer (at start, while a
// window is made and shown). For as long as a StartupWatch lives, a thread of its own looks
// every kProbeMs whether the compositor still takes connections, and ends the program as a
// lost display does (the message, exit code 1) once it does not, or once kDeadlineMs have
// passed with SDL still waiting (a compositor or X server that stopped answering). The end
// of the watch looks once more, so that a failure SDL reports because the compositor has
// gone is reported as the lost display it is (EndIfCompositorGoing looks longer). A
// compositor that does not answer when a watch begins before SDL's video is up was never
// reached, and is not watched.
//
// The X server needs no such watch: Xlib reports a broken connection to the handler that
// display_loss.hpp installs.
#pragma once

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace sdl_video {

class StartupWatch {
 public:
  static constexpr int kProbeMs = 20;
  static constexpr int kDeadlineMs = 30000;

  StartupWatch();
  ~StartupWatch();
  StartupWatch(const StartupWatch&) = delete;
  StartupWatch& operator=(const StartupWatch&) = delete;

 private:
  void Watch();

  std::string compositor_socket_;  // empty: nothing to probe (X11), only the deadline
  std::mutex lock_;
  std::condition_variable done_changed_;
  bool done_ = false;  // guarded by lock_
  std::thread thread_;
};

// True when the Wayland compositor at `socket_path` refuses connections or its socket is
// gone: the compositor has ended.
bool CompositorGone(const std::string& socket_path);

// For a failure of SDL's on a display that may be going away, before it is reported: ends
// the program as a lost display when the Wayland compositor SDL talks to (or would try
// first) is gone or goes within kGoingMs, since a dying compositor drops its clients'
// connections a moment before its own socket; returns otherwise (at once on X11, where Xlib
// reports a broken connection itself). Once a watch has been made on a Wayland connection,
// a crash asks the same before it is reported, for the rest of the program.
inline constexpr int kGoingMs = 200;
inline constexpr int kGoingProbeMs = 10;
void EndIfCompositorGoing();

}  // namespace sdl_video
