// Ending the program when its display server goes away.
//
// Nothing can be shown once the connection to the X server or the Wayland compositor is
// broken, so the program ends at once, from whichever thread noticed, with the line
// "Error: the display connection was lost" on stderr and exit code 1. It ends with _exit:
// exit() would run static destructors while other threads still draw into what they free,
// and no exit hook can tidy a window that is already gone.
//
//   X11      Xlib reports a broken connection to its I/O error handler, on whichever thread
//            was talking to the server, and its own handler calls exit().
//            InstallXHandlers puts ours in place before SDL opens the display, so that a
//            server lost during start-up ends the program the same way. Ours also takes X
//            protocol errors on SDL's connection, which Xlib's handler would likewise
//            answer with exit(); errors on other connections of the process go to the
//            handler that was there before.
//            A window that another client destroys is a closed window, not an error: the
//            requests SDL still makes on it fail with BadWindow or BadDrawable, and those
//            that use a drawing context SDL asked for on the gone window (never made) fail
//            with BadGC: all are let pass (as is a wake-up event SDL sends, on a
//            connection of its own, to a window that has gone meanwhile), and the window's
//            owner learns of the end from DestroyedFromOutside.
//   Wayland  SDL turns a broken connection into SDL_QUIT; EndIfDisplayLost, called on that
//            event, tells it from an ordinary quit request. It is also called before every
//            pump of SDL's events: a connection that broke outside a pump (while the EGL
//            surface waited for the compositor, say) with events still queued would make
//            the pump spin for ever, since libdecor's plugin dispatches the queue until it
//            is empty and libwayland dispatches nothing on a broken connection.
//
// Xlib and libwayland-client are reached through the copies SDL has loaded, so a program
// needs neither library unless SDL uses it.
#pragma once

struct SDL_Window;
union SDL_Event;

namespace sdl_video {

// Installs the X error handlers (when DISPLAY names a display and Xlib can be loaded).
// Call before SDL video starts, with floating-point traps masked.
void InstallXHandlers();

// Arms the watch for the display `window` is on. Call on the thread that made the window,
// after each window is made (repeats are harmless), with floating-point traps masked. On
// X11 it also turns on SDL's window-system events, which DestroyedFromOutside reads.
void WatchDisplay(SDL_Window* window);

// True when `event` tells that `window` was destroyed by another client (an X
// DestroyNotify while SDL still has the window): take the window as closed.
bool DestroyedFromOutside(const SDL_Event& event, SDL_Window* window);

// Call just before SDL_DestroyWindow for a window DestroyedFromOutside reported, with
// floating-point traps masked. SDL 2.26 hides a window before destroying it, and on X11 a
// window it believes mapped is hidden by a withdrawal followed by a wait for the
// UnmapNotify that the withdrawal brings. A window that is gone brings none (the unmapping
// its end caused has been read already, or never reached SDL), so SDL would wait for ever:
// this puts that unmapping back at the head of Xlib's queue, where the wait finds it at
// once. When SDL does not wait, it reads the event later as one for a window it no longer
// knows, and drops it.
void BeforeDestroyingGoneWindow(SDL_Window* window);

// Ends the program (message, exit code 1) when the Wayland connection is broken; returns
// otherwise. For SDL_QUIT events, and just before each call that pumps SDL's events
// (SDL_PumpEvents, SDL_WaitEventTimeout, SDL_PollEvent), on the thread that makes them.
void EndIfDisplayLost();

// The end itself: the message on stderr, then _exit(1), through rt::EndProcess, so that a
// thread that crashes on the dead connection meanwhile adds no report of its own.
// Async-signal-safe.
[[noreturn]] void EndOnDisplayLoss();

}  // namespace sdl_video
