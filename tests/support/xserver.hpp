// A private Xvfb server for one test, optionally with a window manager (openbox).
#pragma once

#include <string>
#include <sys/types.h>

namespace testing_support {

class XServer {
 public:
  struct Options {
    int width = 1280;
    int height = 1024;
    bool window_manager = false;
  };
  XServer();  // 1280 x 1024, no window manager
  explicit XServer(Options options);
  ~XServer();
  XServer(const XServer&) = delete;
  XServer& operator=(const XServer&) = delete;

  // ":N", for DISPLAY.
  const std::string& display() const { return display_; }

 private:
  void StartWindowManager();
  pid_t xvfb_ = -1;
  pid_t wm_ = -1;
  std::string display_;
};

// The display tests draw on: $DISPLAY when set (make test runs the suite inside a private
// Xvfb), otherwise a private server started once for this process. Also sets DISPLAY.
const std::string& TestDisplay();

}  // namespace testing_support
