// Where a Wayland client finds its compositor, and whether anything answers there, asked
// without libwayland: libwayland writes its own complaints on stderr when it cannot even
// name the socket, and a compositor that was never there must not count as one lost.
//
// The socket is found as libwayland finds it: WAYLAND_DISPLAY (wayland-0 when unset), as
// is when it is an absolute path, otherwise inside XDG_RUNTIME_DIR, which must then be an
// absolute path too. WAYLAND_SOCKET, when set, names a connection already open.
#pragma once

#include <cstddef>
#include <string>

namespace sdl_video {

// The socket's path; empty when it cannot be named (a relative WAYLAND_DISPLAY without an
// absolute XDG_RUNTIME_DIR, or a path too long for a socket address).
std::string WaylandSocketPath();

// A compositor takes connections at WAYLAND_SOCKET or at WaylandSocketPath().
bool WaylandReachable();

// The compositor that listened at `path` has ended: its socket refuses connections or is
// gone. False for an empty path and for a socket that is only slow to accept.
// Async-signal-safe.
bool SocketGone(const char* path, std::size_t length);

}  // namespace sdl_video
