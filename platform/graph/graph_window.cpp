/*
 * Runs an SDL window on its own thread and shows the pixels that the program plots into a
 * KeptSurface. Open starts RunWindowThread and blocks on a promise until Show has succeeded or
 * failed; Serve then handles events and presents until the window is gone or quit_ is set. Window
 * handles are touched only on the window thread, while the pixels, their changed mark and
 * closed_by_user are shared through the surface. Close sets quit_ and joins the thread.
 */
#include "platform/graph/graph_window.hpp"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <future>

#include "graph/graph.hpp"
#include "platform/sdl_video/sdl_video.hpp"
#include "runtime/fp_traps.hpp"

namespace graph {
namespace {

constexpr const char* kTitle = "Graph window application";
constexpr int kModeWidth = 800;
constexpr int kModeHeight = 600;

struct Borders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

Borders BordersOf(SDL_Window* window) {
  Borders b;
  // When SDL cannot tell, zero borders make the whole usable area count as client area.
  if (SDL_GetWindowBordersSize(window, &b.top, &b.left, &b.bottom, &b.right) != 0) return {};
  return b;
}

Uint32 RefreshPeriodMs() {
  SDL_DisplayMode mode;
  // Whole milliseconds: 60 Hz gives 16 and 144 Hz gives 6. The floor of 1 keeps rates above 1000
  // Hz from giving 0.
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
    return static_cast<Uint32>(std::max(1, 1000 / mode.refresh_rate));
  return 16;
}

// Everything the window thread owns while the window is open.
class WindowService {
 public:
  WindowService(KeptSurface& surface, std::atomic<bool>& quit) : surface_(surface), quit_(quit) {}

  std::int16_t Show(WindowMode mode);
  void Serve();
  void Destroy();

 private:
  void Handle(const SDL_Event& event);
  void Present();

  KeptSurface& surface_;
  std::atomic<bool>& quit_;
  SDL_Window* window_ = nullptr;
  // A view over surface_.pixels, not a copy: freeing it leaves the pixels in place for the program
  // to plot into.
  SDL_Surface* kept_view_ = nullptr;
  bool repaint_ = true;
};

std::int16_t WindowService::Show(WindowMode mode) {
  if (!sdl_video::IsRealDisplay()) return kGrNotDetected;
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) return kGrNotDetected;
  // Rejects a display that is too small before any window appears; the frame is accounted for
  // further down.
  if (mode == WindowMode::k800x600 && (usable.w < kModeWidth || usable.h < kModeHeight))
    return kGrInvalidMode;

  const Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE |
                       (mode == WindowMode::kMaximised ? SDL_WINDOW_MAXIMIZED : 0);
  const int w = mode == WindowMode::kMaximised ? usable.w : kModeWidth;
  const int h = mode == WindowMode::kMaximised ? usable.h : kModeHeight;
  window_ = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (window_ == nullptr) {
    std::fputs("Window creation failed\n", stderr);
    return kGrError;
  }

  // The frame is known once the window manager has framed the shown window.
  const Borders b = BordersOf(window_);
  // The first size test ignores the frame. A usable height of 610 passes it, but a 30-pixel title
  // bar leaves 580, less than 600, and the mode is refused.
  const int client_w = usable.w - b.left - b.right;
  const int client_h = usable.h - b.top - b.bottom;
  if (mode == WindowMode::k800x600 && (client_w < kModeWidth || client_h < kModeHeight)) {
    Destroy();
    return kGrInvalidMode;
  }

  surface_.width = mode == WindowMode::kMaximised ? client_w : kModeWidth;
  surface_.height = mode == WindowMode::kMaximised ? client_h : kModeHeight;
  // The cast comes first so that the product is computed in size_t rather than int.
  const auto count = static_cast<std::size_t>(surface_.width) * surface_.height;
  surface_.pixels = std::make_unique<std::uint32_t[]>(count);  // zeroed: black
  kept_view_ = SDL_CreateRGBSurfaceWithFormatFrom(surface_.pixels.get(), surface_.width,
                                                  surface_.height, 32, surface_.width * 4,
                                                  SDL_PIXELFORMAT_RGB888);
  // The first frame is drawn before Open is told of success.
  Present();
  return kGrOk;
}

void WindowService::Handle(const SDL_Event& event) {
  if (event.type == SDL_QUIT) {
    // Destroy clears window_, which is what ends the loops in Serve.
    Destroy();
  } else if (event.type == SDL_WINDOWEVENT) {
    switch (event.window.event) {
      case SDL_WINDOWEVENT_CLOSE:
        Destroy();
        break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESTORED:
        // Only a flag, so a burst of resize events costs one repaint.
        repaint_ = true;
        break;
      default:
        break;
    }
  }
}

void WindowService::Present() {
  SDL_Surface* target = SDL_GetWindowSurface(window_);  // fetched anew: resizes replace it
  // A pending repaint_ stays set, so Serve tries again later.
  if (target == nullptr) return;
  // The blit covers only the kept picture. If the window has grown from 800x600 to 1000x700, this
  // blackens the strips to the right and below.
  if (repaint_) SDL_FillRect(target, nullptr, 0);
  SDL_BlitSurface(kept_view_, nullptr, target, nullptr);
  SDL_UpdateWindowSurface(window_);
  repaint_ = false;
}

void WindowService::Serve() {
  const Uint32 period = RefreshPeriodMs();
  Uint32 next_present = SDL_GetTicks();
  while (window_ != nullptr && !quit_.load(std::memory_order_acquire)) {
    const Uint32 now = SDL_GetTicks();
    // next_present moves only after a Present, so once it has passed the loop looks again after 1
    // ms, and the first pixel after a quiet spell does not wait a whole period.
    const Uint32 wait = SDL_TICKS_PASSED(now, next_present) ? 1 : next_present - now;
    SDL_Event event;
    if (SDL_WaitEventTimeout(&event, static_cast<int>(wait))) {
      // Drains the queue, but stops once an event has destroyed the window.
      do Handle(event);
      while (window_ != nullptr && SDL_PollEvent(&event));
    }
    if (window_ == nullptr) break;
    // An event can end the wait early. The changed mark has not been taken yet, so nothing is lost
    // by going round again.
    if (!SDL_TICKS_PASSED(SDL_GetTicks(), next_present)) continue;
    // Cleared before the copy: a pixel plotted during Present sets it again and brings another
    // frame.
    const bool changed = surface_.changed.exchange(false, std::memory_order_acquire);
    if (changed || repaint_) {
      Present();
      next_present = SDL_GetTicks() + period;
    }
  }
}

// May run twice, from Handle and again at the end of RunWindowThread; the null tests make the
// second run harmless. It also sets closed_by_user when the program itself closes the window,
// which is why InitGraph resets it.
void WindowService::Destroy() {
  if (kept_view_ != nullptr) SDL_FreeSurface(kept_view_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  kept_view_ = nullptr;
  window_ = nullptr;
  surface_.closed_by_user.store(true, std::memory_order_relaxed);
}

void RunWindowThread(WindowMode mode, KeptSurface& surface, std::atomic<bool>& quit,
                     std::promise<std::int16_t> shown) {
  rt::MaskFpTrapsForThisThread();
  // Both hints must precede SDL's initialisation. Without this one SDL would turn an interrupt
  // signal into an SDL_QUIT event.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!sdl_video::DisplayNamed() || SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    shown.set_value(kGrNotDetected);
    return;
  }
  WindowService service(surface, quit);
  const std::int16_t result = service.Show(mode);
  // Releases Open. The surface's size and pixels are written before this, so the program's thread
  // sees them complete.
  shown.set_value(result);
  if (result == kGrOk) service.Serve();
  service.Destroy();
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

}  // namespace

std::int16_t GraphWindow::Open(WindowMode mode, KeptSurface& surface) {
  // Assigning to a std::thread that is still joinable would terminate the process. Close also sets
  // quit_, so the reset has to follow it.
  Close();
  quit_.store(false);
  std::promise<std::int16_t> shown;
  auto result = shown.get_future();
  thread_ = std::thread(RunWindowThread, mode, std::ref(surface), std::ref(quit_), std::move(shown));
  const std::int16_t code = result.get();
  // The failed thread is ending by itself but must still be joined.
  if (code != kGrOk) Close();
  return code;
}

void GraphWindow::Close() {
  quit_.store(true, std::memory_order_release);
  if (!thread_.joinable()) return;
  // Xlib ends the process from the window thread when the X server goes away; the exit
  // handlers then land here on that very thread, which cannot wait for itself.
  if (thread_.get_id() == std::this_thread::get_id()) {
    // Destroying a joinable std::thread would call std::terminate, so it is let go first.
    thread_.detach();
    return;
  }
  // Serve waits at most about one refresh period before testing quit_ again, so no wake-up event
  // is needed.
  thread_.join();
}

}  // namespace graph
