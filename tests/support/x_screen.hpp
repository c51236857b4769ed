// A test's own connection to an X server: find a program's window, read its pixels back
// from the server, and act as the user (close request, keys and pointer through XTest).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <sys/types.h>
#include <vector>

struct _XDisplay;

namespace testing_support {

using XWindow = unsigned long;  // an X window id

// Pixels as 0x00RRGGBB, row after row.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;

  static constexpr std::uint32_t kOutside = 0xFF000000u;  // no pixel there (or no image)

  std::uint32_t at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return kOutside;
    return pixels[static_cast<size_t>(y) * width + x];
  }
  std::set<std::uint32_t> Colours() const { return {pixels.begin(), pixels.end()}; }
  std::size_t Count(std::uint32_t colour) const;
};

constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (r << 16) | (g << 8) | b;
}

// Polls `condition` every 10 ms until it holds or `timeout` passes; returns its last value.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout);

class XScreen {
 public:
  explicit XScreen(const std::string& display);
  ~XScreen();
  XScreen(const XScreen&) = delete;
  XScreen& operator=(const XScreen&) = delete;

  _XDisplay* display() const { return dpy_; }

  // The client window (the one that carries the title or the pid), waiting up to `timeout`.
  std::optional<XWindow> FindWindowByTitle(const std::string& title,
                                          std::chrono::milliseconds timeout);
  std::optional<XWindow> FindWindowByPid(pid_t pid, std::chrono::milliseconds timeout);
  std::string TitleOf(XWindow window);
  bool WindowExists(XWindow window);
  bool WindowViewable(XWindow window);

  // Client area size and its top-left corner in root coordinates.
  struct Geometry {
    int x = 0, y = 0, width = 0, height = 0;
  };
  Geometry GeometryOf(XWindow window);

  Image Capture(XWindow window);
  Image CaptureScreen();

  Geometry RootGeometry();
  void Resize(XWindow window, int width, int height);
  void RequestClose(XWindow window);  // WM_DELETE_WINDOW, as a window manager sends it
  void Destroy(XWindow window);  // as another client may (xdotool windowclose does)
  void Move(XWindow window, int x, int y);  // the client window, in root coordinates
  // Shows a window of the test's own over all of `window` and takes it away again, as a
  // window dragged across it would: the X server then asks it to draw what was covered.
  void PassWindowOver(XWindow window);
  void Iconify(XWindow window);  // asks the window manager to minimise it
  void Restore(XWindow window);  // maps it again: a window manager restores it
  void Focus(XWindow window);  // gives it the keyboard, as a click would
  void PressKey(unsigned long keysym);  // down and up
  void KeyDown(unsigned long keysym);
  void KeyUp(unsigned long keysym);
  void MovePointer(int x, int y);    // root coordinates
  void ButtonDown(unsigned int button);  // 1 left, 2 middle, 3 right
  void ButtonUp(unsigned int button);
  void Sync();

 private:
  std::optional<XWindow> Find(const std::function<bool(XWindow)>& matches,
                             std::chrono::milliseconds timeout);
  std::optional<pid_t> PidOf(XWindow window);
  _XDisplay* dpy_ = nullptr;
};

}  // namespace testing_support
