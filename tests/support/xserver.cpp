#include "tests/support/xserver.hpp"

#include <X11/Xlib.h>
#include <X11/Xatom.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testing_support {
namespace {

void StopChild(pid_t pid) {
  if (pid <= 0) return;
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
}

std::string ReadLine(int fd) {
  std::string line;
  char c;
  while (read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

bool HasWindowManager(const std::string& display) {
  Display* dpy = XOpenDisplay(display.c_str());
  if (dpy == nullptr) return false;
  Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", True);
  bool found = false;
  if (check != None) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char* data = nullptr;
    if (XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, XA_WINDOW, &type,
                           &format, &count, &after, &data) == Success && data != nullptr) {
      found = count == 1;
      XFree(data);
    }
  }
  XCloseDisplay(dpy);
  return found;
}

}  // namespace

XServer::XServer() : XServer(Options{}) {}

XServer::XServer(Options options) : owner_(getpid()) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  xvfb_ = fork();
  if (xvfb_ == 0) {
    close(pipe_fds[0]);
    const std::string fd = std::to_string(pipe_fds[1]);
    const std::string screen =
        std::to_string(options.width) + "x" + std::to_string(options.height) + "x24";
    freopen("/dev/null", "w", stderr);
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen.c_str(),
           "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(pipe_fds[1]);
  const std::string number = ReadLine(pipe_fds[0]);
  close(pipe_fds[0]);
  if (number.empty()) throw std::runtime_error("Xvfb did not start");
  display_ = ":" + number;
  if (options.window_manager) StartWindowManager();
}

void XServer::StartWindowManager() {
  wm_ = fork();
  if (wm_ == 0) {
    setenv("DISPLAY", display_.c_str(), 1);
    freopen("/dev/null", "w", stderr);
    freopen("/dev/null", "w", stdout);
    execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
    _exit(127);
  }
  for (int i = 0; i < 200 && !HasWindowManager(display_); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
}

const std::string& TestDisplay() {
  static XServer own;
  static const bool exported = setenv("DISPLAY", own.display().c_str(), 1) == 0;
  (void)exported;
  return own.display();
}

XServer::~XServer() {
  if (getpid() != owner_) return;
  StopChild(wm_);
  StopChild(xvfb_);
}

}  // namespace testing_support
