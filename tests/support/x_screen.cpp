/*
 * Drives and inspects an X display from a test, over a connection of its own. Searches walk the
 * whole window tree again on each poll, and a window counts as found only once it is viewable.
 * Captures come back as rows of 24-bit colours. Input is injected through the XTest extension, so
 * it reaches programs the way a real keyboard and mouse would; those calls only flush, and Sync is
 * what waits for the server to have handled them.
 */
#include "tests/support/x_screen.hpp"

#include <X11/Xlib.h>

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace testing_support {
namespace {

// Xlib's default handler ends the process on an X error. A window can vanish between being listed
// and being asked about, so errors are dropped and callers look at the return values instead.
int IgnoreXErrors(Display*, XErrorEvent*) { return 0; }

// Returns the window itself first, then each child's subtree, depth first. The walk has to go
// below the root's children because a window manager may put a program's window inside a frame. If
// the query fails, the result holds just the starting window.
std::vector<Window> AllWindows(Display* dpy, Window from) {
  std::vector<Window> found{from};
  Window root, parent;
  Window* children = nullptr;
  unsigned int count = 0;
  if (XQueryTree(dpy, from, &root, &parent, &children, &count) != 0) {
    for (unsigned int i = 0; i < count; ++i) {
      auto below = AllWindows(dpy, children[i]);
      found.insert(found.end(), below.begin(), below.end());
    }
    if (children != nullptr) XFree(children);
  }
  return found;
}

}  // namespace

std::size_t Image::Count(std::uint32_t colour) const {
  return static_cast<std::size_t>(std::count(pixels.begin(), pixels.end(), colour));
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    // One last try after the deadline, so a condition that came true during the final sleep still
    // counts. The condition may thus run twice in a row, and it runs at least once even with a
    // time-out of 0.
    if (std::chrono::steady_clock::now() >= deadline) return condition();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

XScreen::XScreen(const std::string& display) {
  dpy_ = XOpenDisplay(display.c_str());
  if (dpy_ == nullptr) throw std::runtime_error("cannot open display " + display);
  XSetErrorHandler(IgnoreXErrors);
}

XScreen::~XScreen() { XCloseDisplay(dpy_); }

std::string XScreen::TitleOf(Window window) {
  Atom utf8 = XInternAtom(dpy_, "UTF8_STRING", False);
  Atom net_name = XInternAtom(dpy_, "_NET_WM_NAME", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::string title;
  // The length of 1024 is in units of four bytes, so up to 4096 bytes of title are read. The call
  // also succeeds when the property is absent, which is why data is checked before the older name
  // is tried.
  if (XGetWindowProperty(dpy_, window, net_name, 0, 1024, False, utf8, &type, &format, &count,
                         &after, &data) == Success && data != nullptr) {
    title.assign(reinterpret_cast<char*>(data), count);
    XFree(data);
    return title;
  }
  char* name = nullptr;
  if (XFetchName(dpy_, window, &name) != 0 && name != nullptr) {
    title = name;
    XFree(name);
  }
  return title;
}

std::optional<pid_t> XScreen::PidOf(Window window) {
  Atom pid_atom = XInternAtom(dpy_, "_NET_WM_PID", False);
  Atom type;
  int format;
  unsigned long count, after;
  unsigned char* data = nullptr;
  std::optional<pid_t> pid;
  if (XGetWindowProperty(dpy_, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &count,
                         &after, &data) == Success && data != nullptr) {
    // Xlib hands over 32-bit property items as an array of unsigned long, 8 bytes each on 64-bit
    // Linux, so the value is read as that type and then narrowed.
    if (count == 1) pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
    XFree(data);
  }
  return pid;
}

std::optional<Window> XScreen::Find(const std::function<bool(Window)>& matches,
                                    std::chrono::milliseconds timeout) {
  std::optional<Window> result;
  WaitUntil(
      [&] {
        // The tree is listed afresh on each poll, so windows created or mapped during the wait are
        // found too.
        for (Window w : AllWindows(dpy_, DefaultRootWindow(dpy_))) {
          if (matches(w) && WindowViewable(w)) {
            result = w;
            return true;
          }
        }
        return false;
      },
      timeout);
  return result;
}

std::optional<Window> XScreen::FindWindowByTitle(const std::string& title,
                                                 std::chrono::milliseconds timeout) {
  return Find([&](Window w) { return TitleOf(w) == title; }, timeout);
}

std::optional<Window> XScreen::FindWindowByPid(pid_t pid, std::chrono::milliseconds timeout) {
  // A window without the property gives an empty optional, which equals no pid.
  return Find([&](Window w) { return PidOf(w) == pid; }, timeout);
}

// Looked up in the window tree rather than asked about: a question about a destroyed window
// is an X error, and Xlib hands every connection's errors to the one handler of the process,
// which SDL's window thread owns while a window is open.
bool XScreen::WindowExists(Window window) {
  const std::vector<Window> all = AllWindows(dpy_, DefaultRootWindow(dpy_));
  return std::find(all.begin(), all.end(), window) != all.end();
}

bool XScreen::WindowViewable(Window window) {
  XWindowAttributes attributes;
  // The existence test comes first so that no question is asked about a window that is already
  // gone. IsViewable also requires every ancestor to be mapped, so a window in a hidden frame does
  // not pass.
  return WindowExists(window) && XGetWindowAttributes(dpy_, window, &attributes) != 0 &&
         attributes.map_state == IsViewable;
}

XScreen::Geometry XScreen::GeometryOf(Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(dpy_, window, &attributes);
  Geometry g{0, 0, attributes.width, attributes.height};
  Window child;
  // The position in the attributes is relative to the parent, which may be a manager's frame;
  // translating the window's own corner (0, 0) gives its place on the root.
  XTranslateCoordinates(dpy_, window, DefaultRootWindow(dpy_), 0, 0, &g.x, &g.y, &child);
  return g;
}

Image XScreen::Capture(Window window) {
  const Geometry g = GeometryOf(window);
  Image image{g.width, g.height, {}};
  XImage* x = XGetImage(dpy_, window, 0, 0, static_cast<unsigned>(g.width),
                        static_cast<unsigned>(g.height), AllPlanes, ZPixmap);
  // The server refuses, for example, a window that is not viewable; the caller then gets an empty
  // image.
  if (x == nullptr) return {};
  image.pixels.reserve(static_cast<size_t>(g.width) * g.height);
  // Pixels are stored row by row. The mask drops whatever lies above the 24 colour bits, so
  // 0xFF336699 and 0x336699 compare as equal.
  for (int y = 0; y < g.height; ++y)
    for (int xx = 0; xx < g.width; ++xx)
      image.pixels.push_back(static_cast<std::uint32_t>(XGetPixel(x, xx, y)) & 0xFFFFFFu);
  XDestroyImage(x);
  return image;
}

Image XScreen::CaptureScreen() { return Capture(DefaultRootWindow(dpy_)); }

XScreen::Geometry XScreen::RootGeometry() { return GeometryOf(DefaultRootWindow(dpy_)); }

void XScreen::Resize(Window window, int width, int height) {
  XResizeWindow(dpy_, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
  XSync(dpy_, False);
}

// Covers the window with another of the same place and size, then removes it, so the area beneath
// has to be shown again. The sync after mapping has the server put the cover up before the request
// to destroy it is sent.
void XScreen::PassWindowOver(Window window) {
  const Geometry g = GeometryOf(window);
  XSetWindowAttributes attributes{};
  attributes.override_redirect = True;  // placed exactly there, with or without a manager
  attributes.background_pixel = 0x336699;
  const Window cover = XCreateWindow(
      dpy_, DefaultRootWindow(dpy_), g.x, g.y, static_cast<unsigned>(g.width),
      static_cast<unsigned>(g.height), 0, CopyFromParent, InputOutput, CopyFromParent,
      CWOverrideRedirect | CWBackPixel, &attributes);
  XMapRaised(dpy_, cover);
  XSync(dpy_, False);
  XDestroyWindow(dpy_, cover);
  XSync(dpy_, False);
}

// Sends the message a window manager sends when the user clicks the close button, so the program
// itself decides how to react. Destroy, by contrast, removes the window without asking.
void XScreen::RequestClose(Window window) {
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(dpy_, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(dpy_, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(dpy_, window, False, NoEventMask, &event);
  XFlush(dpy_);
}

void XScreen::Destroy(Window window) {
  XDestroyWindow(dpy_, window);
  XSync(dpy_, False);
}

void XScreen::Move(Window window, int x, int y) {
  XMoveWindow(dpy_, window, x, y);
  XSync(dpy_, False);
}

// This is a request to the window manager, so the sync shows only that the server has passed it
// on, not that the window is already hidden.
void XScreen::Iconify(Window window) {
  XIconifyWindow(dpy_, window, DefaultScreen(dpy_));
  XSync(dpy_, False);
}

// Mapping the window again is how a client leaves the iconic state.
void XScreen::Restore(Window window) {
  XMapWindow(dpy_, window);
  XSync(dpy_, False);
}

void XScreen::PressKey(unsigned long keysym) {
  KeyDown(keysym);
  KeyUp(keysym);
}

// The server accepts only a viewable window here; for another one the error is dropped and the
// focus stays where it was.
void XScreen::Focus(Window window) {
  XSetInputFocus(dpy_, window, RevertToParent, CurrentTime);
  XSync(dpy_, False);
}

// A keysym is turned into the physical key that carries it and no modifier is added, so the
// keysyms for a and A press the same key. The event goes to whichever window has the focus.
void XScreen::KeyDown(unsigned long keysym) {
  XTestFakeKeyEvent(dpy_, XKeysymToKeycode(dpy_, keysym), True, CurrentTime);
  XFlush(dpy_);
}

void XScreen::KeyUp(unsigned long keysym) {
  XTestFakeKeyEvent(dpy_, XKeysymToKeycode(dpy_, keysym), False, CurrentTime);
  XFlush(dpy_);
}

void XScreen::MovePointer(int x, int y) {
  // Screen -1 stands for the one the pointer is on; the coordinates are relative to its root.
  XTestFakeMotionEvent(dpy_, -1, x, y, CurrentTime);
  XFlush(dpy_);
}

// The click lands wherever the pointer is, so MovePointer comes first, and ButtonUp has to follow
// or the button stays held.
void XScreen::ButtonDown(unsigned int button) {
  XTestFakeButtonEvent(dpy_, button, True, CurrentTime);
  XFlush(dpy_);
}

void XScreen::ButtonUp(unsigned int button) {
  XTestFakeButtonEvent(dpy_, button, False, CurrentTime);
  XFlush(dpy_);
}

// False keeps events that are already queued instead of discarding them.
void XScreen::Sync() { XSync(dpy_, False); }

}  // namespace testing_support
