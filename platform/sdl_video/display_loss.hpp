// Ending the program when its display server goes away.
//
// Nothing can be shown once the connection to the X server or the Wayland compositor is
// broken, so the program ends at once, from whichever thread noticed, with the line
// "Error: the display connection was lost" on stderr and exit code 1. It ends with _exit:
// exit() would run static destructors while other threads still draw into what they free,
// and no exit hook can tidy a window that is already gone.
//
//   X11      Xlib reports a broken connection to its I/O error handler, on whichever thread
//            was talking to the server, and its own handler calls exit(). WatchDisplay
//            installs ours instead. It also takes X protocol errors on SDL's connection (a
//            window destroyed by another client makes SDL's next request fail), which
//            Xlib's handler would likewise answer with exit(); errors on other connections
//            of the process go to the handler that was there before.
//   Wayland  SDL turns a broken connection into SDL_QUIT; EndIfDisplayLost, called on that
//            event, tells it from an ordinary quit request.
//
// Xlib and libwayland-client are reached through the copies SDL has loaded, so a program
// needs neither library unless SDL uses it.
#pragma once

struct SDL_Window;

namespace sdl_video {

// Arms the watch for the display `window` is on. Call on the thread that made the window,
// after each window is made (repeats are harmless), with floating-point traps masked.
void WatchDisplay(SDL_Window* window);

// Ends the program (message, exit code 1) when the Wayland connection is broken; returns
// otherwise. For SDL_QUIT events.
void EndIfDisplayLost();

// The end itself: the message on stderr, then _exit(1). Async-signal-safe.
[[noreturn]] void EndOnDisplayLoss();

}  // namespace sdl_video
