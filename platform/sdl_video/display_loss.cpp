#include "platform/sdl_video/display_loss.hpp"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <dlfcn.h>

#include <atomic>
#include <cstdio>
#include <cstring>

#include "runtime/fault.hpp"

struct wl_display;

namespace sdl_video {
namespace {

using XErrorHandlerFn = int (*)(Display*, XErrorEvent*);
using XIoErrorHandlerFn = int (*)(Display*);
using XSetErrorHandlerFn = XErrorHandlerFn (*)(XErrorHandlerFn);
using XSetIoErrorHandlerFn = XIoErrorHandlerFn (*)(XIoErrorHandlerFn);
using XGetErrorTextFn = int (*)(Display*, int, char*, int);
using XPutBackEventFn = int (*)(Display*, XEvent*);
using WlDisplayGetErrorFn = int (*)(wl_display*);

std::atomic<Display*> x_display{nullptr};
std::atomic<XErrorHandlerFn> earlier_error_handler{nullptr};
std::atomic<XGetErrorTextFn> x_get_error_text{nullptr};
std::atomic<wl_display*> wayland_display{nullptr};
std::atomic<WlDisplayGetErrorFn> wl_display_get_error{nullptr};
// Set while this thread is inside the earlier handler; if that one calls back into OnXError, the
// nested call returns 0 rather than looping.
thread_local bool in_earlier_handler = false;

// A function of a library SDL has already loaded; nullptr when it has not.
void* LoadedFunction(const char* library, const char* name) {
  // RTLD_NOLOAD yields a handle only for a library already in the process; it still takes a
  // reference, which dlclose gives back.
  void* handle = dlopen(library, RTLD_LAZY | RTLD_NOLOAD);
  if (handle == nullptr) return nullptr;
  void* function = dlsym(handle, name);
  dlclose(handle);  // SDL keeps the library loaded
  return function;
}

// Xlib calls exit() if this handler returns, so it must not.
int OnXConnectionBroken(Display*) { EndOnDisplayLoss(); }

// A request on a window that is gone: one another client destroyed (SDL's own connection,
// also before the window is known to us), or the target of a wake-up event that SDL sends
// on its second connection while the window goes.
bool OnAWindowThatIsGone(Display* display, const XErrorEvent& error) {
  if (error.error_code != BadWindow && error.error_code != BadDrawable) return false;
  // Null until WatchX11 runs; till then such errors pass on every connection.
  Display* const ours = x_display.load();
  return display == ours || ours == nullptr || error.request_code == X_SendEvent;
}

// SDL asks for a drawing context on its window each time it rebuilds the window's surface.
// Asked for on a window that is gone, the context is never made, and each later use of it
// (freeing it with the window, at the latest) fails with BadGC: one more request on the
// gone window, once such a refusal has been seen.
std::atomic<bool> context_refused{false};

bool OnAContextThatWasNeverMade(Display* display, const XErrorEvent& error) {
  Display* const ours = x_display.load();
  if (display != ours && ours != nullptr) return false;
  if (error.error_code == BadDrawable && error.request_code == X_CreateGC)
    context_refused.store(true);
  return error.error_code == BadGC && context_refused.load();
}

int OnXError(Display* display, XErrorEvent* error) {
  const bool never_made = OnAContextThatWasNeverMade(display, *error);
  if (never_made || OnAWindowThatIsGone(display, *error)) return 0;
  if (display != x_display.load()) {
    const XErrorHandlerFn earlier = earlier_error_handler.load();
    if (earlier == nullptr || in_earlier_handler) return 0;
    in_earlier_handler = true;  // it may be SDL's, which hands on to whatever was before it
    const int result = earlier(display, error);
    in_earlier_handler = false;
    return result;
  }
  char reason[128] = "unknown";
  if (const XGetErrorTextFn text = x_get_error_text.load())
    text(display, error->error_code, reason, sizeof reason);
  char line[256];
  std::snprintf(line, sizeof line,
                "Error: the display connection failed: the X server refused a request for the "
                "window (%s)\n",
                reason);
  rt::EndProcess(1, line);
}

void SetXHandlers() {
  const auto set_io = reinterpret_cast<XSetIoErrorHandlerFn>(
      LoadedFunction("libX11.so.6", "XSetIOErrorHandler"));
  const auto set_error = reinterpret_cast<XSetErrorHandlerFn>(
      LoadedFunction("libX11.so.6", "XSetErrorHandler"));
  // Stored before OnXError is installed, so the handler can already name its first error.
  x_get_error_text.store(
      reinterpret_cast<XGetErrorTextFn>(LoadedFunction("libX11.so.6", "XGetErrorText")));
  if (set_io != nullptr) set_io(OnXConnectionBroken);
  if (set_error != nullptr) {
    const XErrorHandlerFn earlier = set_error(OnXError);
    // On a repeat call set_error returns OnXError itself; storing that would lose the real earlier
    // handler and make OnXError forward to itself.
    if (earlier != OnXError) earlier_error_handler.store(earlier);
  }
}

void WatchX11(Display* display) {
  x_display.store(display);
  SetXHandlers();  // again: SDL puts a handler of its own in place while it starts
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void WatchWayland(wl_display* display) {
  wayland_display.store(display);
  wl_display_get_error.store(reinterpret_cast<WlDisplayGetErrorFn>(
      LoadedFunction("libwayland-client.so.0", "wl_display_get_error")));
}

}  // namespace

void InstallXHandlers() {
  const char* name = SDL_getenv("DISPLAY");
  if (name == nullptr || *name == '\0') return;
  // Kept loaded: it is the copy SDL loads in turn.
  if (dlopen("libX11.so.6", RTLD_LAZY | RTLD_LOCAL) == nullptr) return;
  SetXHandlers();
}

bool DestroyedFromOutside(const SDL_Event& event, SDL_Window* window) {
  if (event.type != SDL_SYSWMEVENT || window == nullptr) return false;
  const SDL_SysWMmsg* message = event.syswm.msg;
  if (message == nullptr || message->subsystem != SDL_SYSWM_X11 ||
      message->msg.x11.event.type != DestroyNotify)
    return false;
  SDL_SysWMinfo info;
  // SDL_GetWindowWMInfo reads the version first and fails if it is not filled in.
  SDL_VERSION(&info.version);
  // The event may be about another window, so the ids must match.
  return SDL_GetWindowWMInfo(window, &info) == SDL_TRUE && info.subsystem == SDL_SYSWM_X11 &&
         info.info.x11.window == message->msg.x11.event.xdestroywindow.window;
}

void BeforeDestroyingGoneWindow(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE ||
      info.subsystem != SDL_SYSWM_X11)
    return;
  const auto put_back = reinterpret_cast<XPutBackEventFn>(
      LoadedFunction("libX11.so.6", "XPutBackEvent"));
  if (put_back == nullptr) return;
  XEvent unmapped{};
  unmapped.xunmap.type = UnmapNotify;
  unmapped.xunmap.display = info.info.x11.display;
  unmapped.xunmap.event = info.info.x11.window;
  unmapped.xunmap.window = info.info.x11.window;
  put_back(info.info.x11.display, &unmapped);
}

void WatchDisplay(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE) return;
  if (info.subsystem == SDL_SYSWM_X11) WatchX11(info.info.x11.display);
  if (info.subsystem == SDL_SYSWM_WAYLAND) WatchWayland(info.info.wl.display);
}

void EndIfDisplayLost() {
  // Both pointers stay null unless WatchWayland ran, so on X11 this returns.
  wl_display* display = wayland_display.load();
  const WlDisplayGetErrorFn get_error = wl_display_get_error.load();
  if (display != nullptr && get_error != nullptr && get_error(display) != 0) EndOnDisplayLoss();
}

void EndOnDisplayLoss() { rt::EndProcess(1, "Error: the display connection was lost\n"); }

}  // namespace sdl_video
