// What the window shows after each present of seeded swarmfall and orrery frames, read back
// from the display server: the picture a copy of the whole back buffer gives, frame by
// frame, also after a window passed over it (X11) and after a resize. Each frame is checked
// twice: the window's surface is the key-colour copy of the whole back buffer over what
// the surface held before, and the server shows exactly that surface.
//
// One test per process (the library keeps one window), each with a private X server; the
// Wayland cases run weston nested in it.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

#include <gtest/gtest.h>

#include "display/display.hpp"
#include "orrery/display_library.hpp"
#include "orrery/screen.hpp"
#include "orrery/simulation.hpp"
#include "platform/win32/gdi/gdi.hpp"
#include "platform/win32/sdl/sdl_window_system.hpp"
#include "platform/win32/user/window_backend.hpp"
#include "swarmfall/display_library.hpp"
#include "swarmfall/screen.hpp"
#include "swarmfall/simulation.hpp"
#include "tests/support/weston.hpp"
#include "tests/support/x_screen.hpp"
#include "tests/support/xserver.hpp"

namespace {

using namespace std::chrono_literals;
using testing_support::Image;

constexpr int kFrames = 36;
constexpr int kPassOverAt = 12;  // a window passes over ours before this frame (X11)
constexpr int kResizeAt = 24;    // and the window is resized before this one
constexpr int kResizedWidth = 720, kResizedHeight = 600;
constexpr std::uint32_t kKeyPixel = 0x000100;  // the back buffer's key colour, TRANSPARENT

Image Pixels(const win32::PixelSurface& s) {
  Image image{s.width, s.height, {}};
  for (int y = 0; y < s.height; ++y) image.pixels.insert(image.pixels.end(), s.Row(y), s.Row(y) + s.width);
  return image;
}

// The window's client surface, as the library draws into it (read without presenting).
Image ClientSurface() {
  win32::WindowBackend* backend = win32::CurrentWindowBackend();
  win32::PixelSurface s{};
  if (!backend->LockClientSurface(display::_HW, s)) return {};
  Image image = Pixels(s);
  backend->UnlockClientSurface(display::_HW, win32::RECT{});
  return image;
}

Image BackBuffer() {
  win32::PixelSurface s{};
  win32::ext::PeekMemorySurface(display::_PMAIN->DC, s);
  return Pixels(s);
}

// A whole-frame present: every back-buffer pixel but the key colour's, over the surface.
Image WholeFramePresent(const Image& back, Image surface) {
  for (int y = 0; y < std::min(back.height, surface.height); ++y)
    for (int x = 0; x < std::min(back.width, surface.width); ++x)
      if (const std::uint32_t p = back.at(x, y) & 0xFFFFFFu; p != kKeyPixel)
        surface.pixels[static_cast<std::size_t>(y) * surface.width + x] = p;
  return surface;
}

bool Same(const Image& a, const Image& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

std::string FirstDifference(const Image& a, const Image& b) {
  if (a.width != b.width || a.height != b.height)
    return std::to_string(a.width) + "x" + std::to_string(a.height) + " against " +
           std::to_string(b.width) + "x" + std::to_string(b.height);
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x)
      if (a.at(x, y) != b.at(x, y))
        return "first at (" + std::to_string(x) + ", " + std::to_string(y) + ")";
  return "none";
}

// Where the display server shows our window, and what it shows there.
class Server {
 public:
  virtual ~Server() = default;
  virtual Image Shown(int width, int height) = 0;
  virtual bool CanPassOver() const = 0;  // X11 only: a Wayland client is never uncovered
  virtual void PassWindowOver() = 0;
  virtual void Resize(int width, int height) = 0;
};

class X11Server final : public Server {
 public:
  X11Server() { setenv("DISPLAY", x_server_.display().c_str(), 1); }
  Image Shown(int, int) override { return screen_.Capture(Window()); }
  bool CanPassOver() const override { return true; }
  void PassWindowOver() override { screen_.PassWindowOver(Window()); }
  void Resize(int width, int height) override { screen_.Resize(Window(), width, height); }

 private:
  testing_support::XWindow Window() {
    if (!window_) window_ = screen_.FindWindowByPid(getpid(), 5s);
    return window_.value();
  }
  testing_support::XServer x_server_;
  testing_support::XScreen screen_{x_server_.display()};
  std::optional<testing_support::XWindow> window_;
};

// weston's output, a window at the top-left of the X screen; our window is found in it.
class WaylandServer final : public Server {
 public:
  WaylandServer() {
    for (const auto& [name, value] : weston_.ClientEnvironment()) {
      if (value) {
        setenv(name.c_str(), value->c_str(), 1);
      } else {
        unsetenv(name.c_str());
      }
    }
  }
  // The window is looked for where it showed last, and anew only until it is found at its
  // present size (the compositor does not move it; a resize may).
  Image Shown(int width, int height) override {
    // weston draws the pointer over the window when it is there: the window hides it.
    win32::detail::Sdl([] { return SDL_ShowCursor(SDL_DISABLE); });
    const Image screen = screen_.CaptureScreen();
    if (!at_ || at_->width != width || at_->height != height) at_ = Find(screen, width, height);
    if (!at_) return {};
    Image shown{width, height, {}};
    for (int y = 0; y < height; ++y) {
      const auto row = screen.pixels.begin() + static_cast<std::ptrdiff_t>(at_->y + y) * screen.width + at_->x;
      shown.pixels.insert(shown.pixels.end(), row, row + width);
    }
    return shown;
  }
  bool CanPassOver() const override { return false; }
  void PassWindowOver() override {}
  // The program's own resize: a compositor resizes a window only when the user drags it.
  void Resize(int width, int height) override {
    win32::detail::SdlWindow* w = win32::detail::SdlWindowSystem::Get().FindSdl(display::_HW);
    win32::detail::Sdl([&] { SDL_SetWindowSize(w->sdl, width, height); });
  }
  void Expect(const Image& surface) { wanted_ = &surface; }

 private:
  struct Place {
    int x, y, width, height;
  };
  // Whether the last surface presented shows at (x, y): the window is found by its picture.
  bool Matches(const Image& screen, int x, int y) const {
    for (int row = 0; row < wanted_->height; ++row) {
      const auto on_screen = screen.pixels.begin() + static_cast<std::ptrdiff_t>(y + row) * screen.width + x;
      const auto wanted = wanted_->pixels.begin() + static_cast<std::ptrdiff_t>(row) * wanted_->width;
      if (!std::equal(wanted, wanted + wanted_->width, on_screen)) return false;
    }
    return true;
  }
  std::optional<Place> Find(const Image& screen, int width, int height) const {
    if (wanted_ == nullptr || wanted_->width != width || wanted_->height != height) return std::nullopt;
    for (int y = 0; y + height <= std::min(screen.height, kOutputHeight); ++y)
      for (int x = 0; x + width <= std::min(screen.width, kOutputWidth); ++x)
        if (Matches(screen, x, y)) return Place{x, y, width, height};
    return std::nullopt;
  }

  static constexpr int kOutputWidth = 1200, kOutputHeight = 1000;
  testing_support::XServer x_server_;
  testing_support::XScreen screen_{x_server_.display()};
  testing_support::Weston weston_{x_server_.display(), {kOutputWidth, kOutputHeight}};
  std::optional<Place> at_;
  const Image* wanted_ = nullptr;
};

// Checks every present of the frames drawn through it.
struct PresentChecker {
  Server& server;
  int frame = 0;

  void Check() {
    const Image before = ClientSurface();
    const Image back = BackBuffer();
    display::FreshWin();
    const Image after = ClientSurface();
    const Image whole = WholeFramePresent(back, before);
    ASSERT_TRUE(Same(after, whole)) << "frame " << frame << ": the surface differs from a whole "
                                    << "present's, " << FirstDifference(after, whole);
    if (auto* wayland = dynamic_cast<WaylandServer*>(&server)) wayland->Expect(after);
    Image shown;
    testing_support::WaitUntil(
        [&] { return Same(shown = server.Shown(after.width, after.height), after); }, 5s);
    ASSERT_TRUE(Same(shown, after)) << "frame " << frame << ": the server shows another "
                                    << "picture, " << FirstDifference(shown, after);
  }

  // Between frames: a window passes over, or the window is resized; the next drain sees it.
  void Disturb() {
    if (frame == kPassOverAt && server.CanPassOver()) server.PassWindowOver();
    if (frame == kResizeAt) server.Resize(kResizedWidth, kResizedHeight);
    if (frame == kPassOverAt || frame == kResizeAt) std::this_thread::sleep_for(50ms);
  }
};

// The programs' own calls, with FreshWin checked.
template <typename Library>
struct Checked : Library {
  explicit Checked(PresentChecker& c) : checker(c) {}
  void FreshWin() { checker.Check(); }
  PresentChecker& checker;
};

template <typename Library>
void Drain(Library& library) {
  while (library.IsNextMsg()) {
  }
}

std::unique_ptr<Server> NewServer(const std::string& kind) {
  if (kind == "x11") return std::make_unique<X11Server>();
  return std::make_unique<WaylandServer>();
}

class Present : public ::testing::TestWithParam<const char*> {};

TEST_P(Present, SwarmfallFramesShowWhatWholePresentsWould) {
  const std::unique_ptr<Server> server = NewServer(GetParam());
  PresentChecker checker{*server};
  Checked<swarmfall::DisplayLibrary> library(checker);
  swarmfall::InitPl(42);
  library.CreateWin(swarmfall::SZ, swarmfall::SZ, 0);
  for (; checker.frame < kFrames && !HasFatalFailure(); ++checker.frame) {
    checker.Disturb();
    swarmfall::RunSubSteps();
    Drain(library);
    swarmfall::DrawAll(library);
  }
  EXPECT_EQ(ClientSurface().width, kResizedWidth);  // the resize did happen
}

TEST_P(Present, OrreryFramesShowWhatWholePresentsWould) {
  const std::unique_ptr<Server> server = NewServer(GetParam());
  PresentChecker checker{*server};
  Checked<orrery::DisplayLibrary> library(checker);
  library.CreateWin(orrery::SZ, orrery::SZ, 0);
  orrery::SetBodies();
  for (; checker.frame < kFrames && !HasFatalFailure(); ++checker.frame) {
    checker.Disturb();
    orrery::RunSubSteps();
    Drain(library);
    orrery::DrawAll(library);
  }
  EXPECT_EQ(ClientSurface().width, kResizedWidth);
}

INSTANTIATE_TEST_SUITE_P(OnEachServer, Present, ::testing::Values("x11", "wayland"),
                         [](const auto& param_info) { return std::string(param_info.param); });

}  // namespace
