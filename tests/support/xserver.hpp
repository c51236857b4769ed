// A private Xvfb server for one test, optionally with a window manager (openbox).
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

struct _XDisplay;

namespace testing_support {

class XServer {
 public:
  struct Options {
    int width = 1280;
    int height = 1024;
    int depth = 24;  // bits a pixel: 24, or 16 or 15 for a high-colour screen
    int max_clients = 0;  // the server's limit of clients (64, 128, 256, 512); 0: its own
    bool window_manager = false;
  };
  XServer();  // 1280 x 1024, no window manager
  explicit XServer(Options options);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // ":N", for DISPLAY.
  const std::string& display() const { return display_; }

  // Kills the server at once (SIGKILL), as a crash would, and waits until it is gone.
  void Kill();

 private:
  void StartWindowManager();
  pid_t owner_ = -1;  // a forked child (a death test) must not stop its parent's server
  pid_t xvfb_ = -1;
  pid_t wm_ = -1;
  std::string display_;
};

// Connections to an X server made until it refuses another, closed when this goes: the
// server is at its limit of clients meanwhile.
class ClientsToTheLimit {
 public:
  explicit ClientsToTheLimit(const std::string& display);
  ~ClientsToTheLimit();
  ClientsToTheLimit(const ClientsToTheLimit&) = delete;
  ClientsToTheLimit& operator=(const ClientsToTheLimit&) = delete;

  std::size_t count() const { return clients_.size(); }

 private:
  std::vector<_XDisplay*> clients_;
};

// The display a test draws on: a private X server of its own, started on first use and kept
// for the life of the test process, so that no other test's window can cover this one's
// while it reads pixels back. Also sets DISPLAY, for the code under test and its children.
const std::string& TestDisplay();

}  // namespace testing_support
