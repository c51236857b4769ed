#include "platform/sdl_video/compositor_socket.hpp"

#include <SDL.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

namespace sdl_video {
namespace {

std::string_view Env(const char* name) {
  const char* value = SDL_getenv(name);
  return value != nullptr ? value : "";
}

// connect()'s errno on a non-blocking stream socket at `path`, 0 when it connected; -1 when
// no socket could be made or the path does not fit an address. Async-signal-safe.
int ConnectError(const char* path, std::size_t length) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (length == 0 || length >= sizeof address.sun_path) return -1;
  std::memcpy(address.sun_path, path, length);
  // Non-blocking: a compositor that is only slow to accept counts as there.
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  const int result = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
  const int error = result == 0 ? 0 : errno;
  close(fd);
  return error;
}

}  // namespace

std::string WaylandSocketPath() {
  const std::string_view named = Env("WAYLAND_DISPLAY");
  const std::string_view name = named.empty() ? "wayland-0" : named;
  std::string path;
  if (name.front() == '/') {
    path = name;
  } else {
    const std::string_view runtime_dir = Env("XDG_RUNTIME_DIR");
    if (runtime_dir.empty() || runtime_dir.front() != '/') return {};
    path = std::string(runtime_dir) + "/" + std::string(name);
  }
  if (path.size() >= sizeof(sockaddr_un::sun_path)) return {};
  return path;
}

bool WaylandReachable() {
  if (!Env("WAYLAND_SOCKET").empty()) return true;
  const std::string path = WaylandSocketPath();
  const int error = ConnectError(path.data(), path.size());
  return error == 0 || error == EAGAIN || error == EINPROGRESS;
}

bool SocketGone(const char* path, std::size_t length) {
  const int error = ConnectError(path, length);
  return error == ECONNREFUSED || error == ENOENT;
}

}  // namespace sdl_video
