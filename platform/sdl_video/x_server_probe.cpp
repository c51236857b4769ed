#include "platform/sdl_video/x_server_probe.hpp"

#include <SDL.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

namespace sdl_video {
namespace {

struct xcb_connection_t;
using XcbConnectFn = xcb_connection_t* (*)(const char*, int*);
using XcbHasErrorFn = int (*)(xcb_connection_t*);
using XcbDisconnectFn = void (*)(xcb_connection_t*);

// In the child: the connection's outcome as its exit code (0 taken, 1 not).
[[noreturn]] void Connect(int stderr_pipe, XcbConnectFn connect, XcbHasErrorFn has_error,
                          XcbDisconnectFn disconnect) {
  prctl(PR_SET_PDEATHSIG, SIGKILL);  // a server that never answers must not keep it
  dup2(stderr_pipe, STDERR_FILENO);
  xcb_connection_t* connection = connect(SDL_getenv("DISPLAY"), nullptr);
  const bool taken = has_error(connection) == 0;
  disconnect(connection);
  _exit(taken ? 0 : 1);
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[256];
  for (;;) {
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n > 0) text.append(buffer, static_cast<std::size_t>(n));
    else if (n == 0 || errno != EINTR) break;
  }
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

XServerAnswer AskXServer() {
  const XServerAnswer undecided{true, {}};
  // Kept loaded: Xlib loads it in turn.
  void* xcb = dlopen("libxcb.so.1", RTLD_LAZY | RTLD_LOCAL);
  if (xcb == nullptr) return undecided;
  const auto connect = reinterpret_cast<XcbConnectFn>(dlsym(xcb, "xcb_connect"));
  const auto has_error = reinterpret_cast<XcbHasErrorFn>(dlsym(xcb, "xcb_connection_has_error"));
  const auto disconnect = reinterpret_cast<XcbDisconnectFn>(dlsym(xcb, "xcb_disconnect"));
  if (connect == nullptr || has_error == nullptr || disconnect == nullptr) return undecided;
  int pipe_fds[2];
  if (pipe2(pipe_fds, O_CLOEXEC) != 0) return undecided;
  const pid_t child = fork();
  if (child == 0) Connect(pipe_fds[1], connect, has_error, disconnect);
  close(pipe_fds[1]);
  if (child < 0) {
    close(pipe_fds[0]);
    return undecided;
  }
  XServerAnswer answer;
  answer.refusal = ReadAll(pipe_fds[0]);
  close(pipe_fds[0]);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // Anything but its own two codes (a child that a sanitizer's run-time ended, say) leaves
  // the question to SDL.
  if (!WIFEXITED(status) || WEXITSTATUS(status) > 1) return undecided;
  answer.takes_clients = WEXITSTATUS(status) == 0;
  if (answer.takes_clients) answer.refusal.clear();
  return answer;
}

}  // namespace sdl_video
