#include "tests/support/weston.hpp"

#include <X11/Xlib.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/support/child_process.hpp"
#include "tests/support/x_screen.hpp"

namespace testing_support {
namespace {

using namespace std::chrono_literals;

bool Exited(pid_t pid) { return waitpid(pid, nullptr, WNOHANG) == pid; }

}  // namespace

Weston::Weston(const std::string& x_display) : Weston(x_display, Options{}) {}

Weston::Weston(const std::string& x_display, Options options)
    : x_display_(x_display), owner_(getpid()) {
  char dir[] = "/tmp/weston-test-XXXXXX";
  if (mkdtemp(dir) == nullptr) throw std::runtime_error("mkdtemp failed");
  runtime_dir_ = dir;
  const std::string width = "--width=" + std::to_string(options.width);
  const std::string height = "--height=" + std::to_string(options.height);
  const std::string socket = "--socket=" + socket_;
  weston_ = fork();
  if (weston_ == 0) {
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (getppid() != owner_) _exit(1);
    setenv("DISPLAY", x_display.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", runtime_dir_.c_str(), 1);
    unsetenv("WAYLAND_DISPLAY");
    unsetenv("WAYLAND_SOCKET");
    freopen("/dev/null", "w", stdout);
    freopen("/dev/null", "w", stderr);
    execlp("weston", "weston", "--backend=x11-backend.so", "--use-pixman", "--idle-time=0",
           socket.c_str(), width.c_str(), height.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const std::filesystem::path socket_path = runtime_dir_ + "/" + socket_;
  XScreen screen(x_display);
  // Up once it listens and its output shows something besides the X server's black.
  const bool up = WaitUntil(
      [&] {
        if (Exited(weston_)) return true;
        if (!std::filesystem::exists(socket_path)) return false;
        const Image image = screen.CaptureScreen();
        std::size_t lit = 0;
        for (int y = 0; y < options.height; ++y)
          for (int x = 0; x < options.width; ++x) lit += image.at(x, y) != 0;
        return lit > static_cast<std::size_t>(options.width) * options.height / 2;
      },
      20s);
  if (!up || !std::filesystem::exists(socket_path)) {
    Kill();
    std::filesystem::remove_all(runtime_dir_);
    throw std::runtime_error("weston did not start");
  }
}

ChildProcess::Environment Weston::ClientEnvironment() const {
  return {{"DISPLAY", std::nullopt},
          {"XDG_RUNTIME_DIR", runtime_dir_},
          {"WAYLAND_DISPLAY", socket_},
          {"SDL_VIDEODRIVER", std::string("wayland")}};
}

void Weston::ClickToFocus(int x, int y) {
  XScreen screen(x_display_);
  // weston's X11 back-end takes the pointer as its own only when the pointer enters its
  // window: a pointer that starts inside (as Xvfb's does, at the screen's centre) must leave
  // first, or the click below is lost.
  const XScreen::Geometry root = screen.RootGeometry();
  screen.MovePointer(root.width - 1, root.height - 1);
  screen.Sync();
  std::this_thread::sleep_for(100ms);
  screen.MovePointer(x, y);
  screen.Sync();
  Display* dpy = screen.display();
  Window root_return, child = None;
  int root_x, root_y, win_x, win_y;
  unsigned int mask;
  XQueryPointer(dpy, DefaultRootWindow(dpy), &root_return, &child, &root_x, &root_y, &win_x,
                &win_y, &mask);
  if (child != None) screen.Focus(child);
  // weston re-enters the keyboard focus a moment after the X focus changes; keys sent
  // before that would reach no client.
  std::this_thread::sleep_for(200ms);
  screen.ButtonDown(1);
  screen.ButtonUp(1);
  screen.Sync();
  std::this_thread::sleep_for(200ms);
}

void Weston::Kill() {
  KillProcess(weston_);
}

void Weston::Freeze() {
  if (weston_ > 0) kill(weston_, SIGSTOP);
}

Weston::~Weston() {
  if (getpid() != owner_) return;
  StopProcess(weston_);
  std::error_code ignored;
  std::filesystem::remove_all(runtime_dir_, ignored);
}

}  // namespace testing_support
