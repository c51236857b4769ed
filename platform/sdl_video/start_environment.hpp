// What SDL's video start-up looks for that these windows do without, taken out for as long as
// the video subsystem starts (the variables a user set are left as they are):
//
// - With no session bus named (DBUS_SESSION_BUS_ADDRESS unset), libdbus would fork
//   dbus-launch to start one, for the input method and screen-saver services that only a
//   desktop session's own bus has. The address given instead names no bus, so the look-up
//   fails at once and SDL goes on without D-Bus, as it would after dbus-launch failed.
// - Where the program reads no typed characters, only keys, the X input method need not
//   parse the locale's compose table (thousands of lines): XCOMPOSEFILE names an empty one
//   (on X11 only: under Wayland xkbcommon reads the table, and an empty one is an error).
//   Where it reads characters, dead keys and compose sequences keep working.
#pragma once

namespace sdl_video {

enum class Characters { kRead, kNotRead };
enum class Drivers { kX11Only, kMayBeWayland };

class StartEnvironment {
 public:
  StartEnvironment(Characters characters, Drivers drivers);
  ~StartEnvironment();
  StartEnvironment(const StartEnvironment&) = delete;
  StartEnvironment& operator=(const StartEnvironment&) = delete;

 private:
  bool set_bus_ = false;
  bool set_compose_ = false;
};

}  // namespace sdl_video
