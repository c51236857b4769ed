#include "platform/sdl_video/start_environment.hpp"

#include <cstdlib>

namespace sdl_video {
namespace {

constexpr const char* kBusVariable = "DBUS_SESSION_BUS_ADDRESS";
constexpr const char* kComposeVariable = "XCOMPOSEFILE";

// Sets `name` to `value` unless it is set already; whether it did.
bool SetIfUnset(const char* name, const char* value) {
  return std::getenv(name) == nullptr && setenv(name, value, 0) == 0;
}

}  // namespace

// The Wayland driver reads compose tables with xkbcommon, which refuses an empty one (and
// says so on stderr): only the X11 input method is spared it.
StartEnvironment::StartEnvironment(Characters characters, Drivers drivers)
    : set_bus_(SetIfUnset(kBusVariable, "unix:path=/dev/null")),
      set_compose_(characters == Characters::kNotRead && drivers == Drivers::kX11Only &&
                   SetIfUnset(kComposeVariable, "/dev/null")) {}

StartEnvironment::~StartEnvironment() {
  if (set_bus_) unsetenv(kBusVariable);
  if (set_compose_) unsetenv(kComposeVariable);
}

}  // namespace sdl_video
