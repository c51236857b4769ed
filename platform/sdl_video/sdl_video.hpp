// Starting SDL's video subsystem for a window that a user is meant to see: the one place
// where platform/graph and the windowing half of platform/win32 decide whether there is a
// display at all.
//
// Without a display SDL 2.26 may quietly pick its offscreen or dummy driver; windows made
// there are shown to nobody, so that counts as no display. When neither DISPLAY nor
// WAYLAND_DISPLAY is set, SDL video is not even initialised: some of its back-ends complain
// on stderr while they look for a display that is not there.
//
// Call with floating-point traps masked, like every call into SDL.
#pragma once

#include "platform/sdl_video/start_environment.hpp"

namespace sdl_video {

// DISPLAY or WAYLAND_DISPLAY names a display to talk to.
bool DisplayNamed();

// SDL's current video driver shows windows to a user (x11 or wayland).
bool IsRealDisplay();

// Sets SDL_HINT_NO_SIGNAL_HANDLERS (so Ctrl+C still ends the program), opens closed standard
// descriptors on /dev/null, installs the X error handlers, initialises the video subsystem
// (under a StartupWatch) and keeps it only on a real display. False (and SDL video shut
// again) otherwise; when a display was named, the cause, in SDL's words where it has them,
// is written to stderr on a line of its own. On X11 it also asks for the shared-memory
// window surface, the fastest there.
// Wayland is preferred when WAYLAND_DISPLAY names a compositor that answers, X11 otherwise;
// SDL_VIDEODRIVER decides when it is set. A display that cannot be reached, or an X server
// that refuses the program, is found out before SDL tries it, so that the libraries under
// SDL have nothing to say on stderr. `characters` says whether the caller reads typed
// characters (start_environment.hpp).
bool Start(Characters characters = Characters::kRead);

}  // namespace sdl_video
