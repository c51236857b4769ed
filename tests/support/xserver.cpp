#include "tests/support/xserver.hpp"

#include <X11/Xlib.h>
#include <X11/Xatom.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/support/child_process.hpp"

namespace testing_support {
namespace {

// In a child between fork and exec: end with the test process, even when a time-out kills
// it before its destructors run.
void EndWithParent(pid_t parent) {
  prctl(PR_SET_PDEATHSIG, SIGTERM);
  if (getppid() != parent) _exit(1);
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

// Maps a small window and waits up to `timeout` for a window manager to frame it.
bool ProbeIsFramed(Display* dpy, std::chrono::milliseconds timeout) {
  const Window root = DefaultRootWindow(dpy);
  const Window probe = XCreateSimpleWindow(dpy, root, 0, 0, 1, 1, 0, 0, 0);
  XMapWindow(dpy, probe);
  XSync(dpy, False);
  bool framed = false;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!framed && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Window root_return, parent = root;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(dpy, probe, &root_return, &parent, &children, &count) != 0 &&
        children != nullptr)
      XFree(children);
    framed = parent != root;
  }
  XDestroyWindow(dpy, probe);
  XSync(dpy, False);
  return framed;
}

// True once the window manager frames new windows. Its _NET_SUPPORTING_WM_CHECK property
// is not enough: openbox sets it early in its start-up and drops the map requests that come
// before the start-up ends, so a window mapped then is never shown (and SDL, which waits
// for the window to be shown, waits forever). A probe mapped too early is dropped too:
// each probe gets a short while, and a new one follows.
bool FramesNewWindows(const std::string& display) {
  Display* dpy = XOpenDisplay(display.c_str());
  if (dpy == nullptr) return false;
  bool framed = false;
  for (int attempt = 0; attempt < 40 && !framed; ++attempt)
    framed = ProbeIsFramed(dpy, std::chrono::milliseconds(250));
  XCloseDisplay(dpy);
  return framed;
}

}  // namespace

XServer::XServer() : XServer(Options{}) {}

XServer::XServer(Options options) : owner_(getpid()) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) throw std::runtime_error("pipe failed");
  xvfb_ = fork();
  if (xvfb_ == 0) {
    EndWithParent(owner_);
    close(pipe_fds[0]);
    const std::string fd = std::to_string(pipe_fds[1]);
    const std::string screen =
        std::to_string(options.width) + "x" + std::to_string(options.height) + "x" +
        std::to_string(options.depth);
    freopen("/dev/null", "w", stderr);
    std::vector<const char*> arguments = {"Xvfb", "-displayfd", fd.c_str(), "-screen", "0",
                                          screen.c_str(), "-nolisten", "tcp", "-noreset"};
    const std::string max_clients = std::to_string(options.max_clients);
    if (options.max_clients > 0) arguments.insert(arguments.end(), {"-maxclients", max_clients.c_str()});
    arguments.push_back(nullptr);
    execvp("Xvfb", const_cast<char* const*>(arguments.data()));
    _exit(127);
  }
  close(pipe_fds[1]);
  const std::string number = ReadLine(pipe_fds[0]);
  close(pipe_fds[0]);
  if (number.empty()) {
    StopProcess(xvfb_);
    throw std::runtime_error("Xvfb did not start");
  }
  display_ = ":" + number;
  if (options.window_manager) StartWindowManager();
}

void XServer::StartWindowManager() {
  wm_ = fork();
  if (wm_ == 0) {
    EndWithParent(owner_);
    setenv("DISPLAY", display_.c_str(), 1);
    freopen("/dev/null", "w", stderr);
    freopen("/dev/null", "w", stdout);
    execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
    _exit(127);
  }
  for (int i = 0; i < 200 && !HasWindowManager(display_); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  if (!FramesNewWindows(display_)) {
    StopProcess(wm_);
    StopProcess(xvfb_);
    throw std::runtime_error("the window manager frames no window");
  }
}

ClientsToTheLimit::ClientsToTheLimit(const std::string& display) {
  while (Display* client = XOpenDisplay(display.c_str())) clients_.push_back(client);
}

ClientsToTheLimit::~ClientsToTheLimit() {
  for (Display* client : clients_) XCloseDisplay(client);
}

const std::string& TestDisplay() {
  static XServer own;
  static const bool exported = setenv("DISPLAY", own.display().c_str(), 1) == 0;
  (void)exported;
  return own.display();
}

void XServer::Kill() {
  KillProcess(xvfb_);
}

XServer::~XServer() {
  if (getpid() != owner_) return;
  StopProcess(wm_);
  StopProcess(xvfb_);
}

}  // namespace testing_support
