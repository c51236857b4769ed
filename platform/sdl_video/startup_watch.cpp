#include "platform/sdl_video/startup_watch.hpp"

#include <SDL.h>
#include <sys/un.h>

#include <chrono>
#include <cstring>
#include <ctime>
#include <string_view>

#include "platform/sdl_video/compositor_socket.hpp"
#include "platform/sdl_video/display_loss.hpp"
#include "runtime/fault.hpp"

namespace sdl_video {
namespace {

std::string_view Env(const char* name) {
  const char* value = SDL_getenv(name);
  return value != nullptr ? value : "";
}

// The socket of the compositor SDL talks to, or will try first: empty when that is an X
// server.
std::string CompositorSocket() {
  // (Asked only when video is up: before, the question would replace SDL's last error.)
  const char* current = SDL_WasInit(SDL_INIT_VIDEO) != 0 ? SDL_GetCurrentVideoDriver() : nullptr;
  const std::string_view driver = current != nullptr ? current : Env("SDL_VIDEODRIVER");
  const bool wayland = driver == "wayland" || (driver.empty() && !Env("WAYLAND_DISPLAY").empty());
  return wayland ? WaylandSocketPath() : std::string();
}

// The compositor's socket once a watch has been made on a Wayland connection, for the
// access-violation check, which stays for the life of the connection: SDL's Wayland code may
// crash on a connection that died under it (before the watch's next probe, or after the
// watch), and that crash is the display's loss, not a fault of the program's.
char watched_socket[sizeof(sockaddr_un::sun_path)] = {};

// A compositor that dies drops its clients' connections a moment before its own socket, so
// SDL may fail, or crash, on the dropped connection while the socket still takes
// connections: it is asked again for a while. Async-signal-safe (socket, connect, close,
// nanosleep, write, _exit).
void EndIfGoing(const char* path, std::size_t length) {
  if (length == 0) return;  // an X server: nothing to ask
  for (int waited = 0; waited <= kGoingMs; waited += kGoingProbeMs) {
    if (SocketGone(path, length)) EndOnDisplayLoss();
    const timespec pause{0, kGoingProbeMs * 1000000L};
    nanosleep(&pause, nullptr);
  }
}

void EndIfWatchedCompositorGoing() { EndIfGoing(watched_socket, std::strlen(watched_socket)); }

}  // namespace

bool CompositorGone(const std::string& socket_path) {
  return SocketGone(socket_path.data(), socket_path.size());
}

void EndIfCompositorGoing() {
  const std::string socket = CompositorSocket();
  EndIfGoing(socket.data(), socket.size());
}

StartupWatch::StartupWatch() : compositor_socket_(CompositorSocket()) {
  // Before SDL's video is up, a compositor that is not there now was never reached: SDL's
  // failure to reach it is reported as such, and it cannot be lost. Once it is up (a watch
  // over making or showing a window), the connection was made, and a compositor gone is lost.
  if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && CompositorGone(compositor_socket_))
    compositor_socket_.clear();
  if (!compositor_socket_.empty() && compositor_socket_.size() < sizeof watched_socket) {
    std::memcpy(watched_socket, compositor_socket_.c_str(), compositor_socket_.size() + 1);
    rt::SetAccessViolationCheck(EndIfWatchedCompositorGoing);
  }
  thread_ = std::thread([this] { Watch(); });
}

StartupWatch::~StartupWatch() {
  {
    std::lock_guard lock(lock_);
    done_ = true;
  }
  done_changed_.notify_all();
  thread_.join();
  if (CompositorGone(compositor_socket_)) EndOnDisplayLoss();
}

void StartupWatch::Watch() {
  const auto deadline =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(kDeadlineMs);
  std::unique_lock lock(lock_);
  while (!done_changed_.wait_for(lock, std::chrono::milliseconds(kProbeMs), [&] { return done_; })) {
    if (CompositorGone(compositor_socket_) || std::chrono::steady_clock::now() > deadline)
      EndOnDisplayLoss();
  }
}

}  // namespace sdl_video
