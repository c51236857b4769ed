#include "platform/graph/graph_window.hpp"

#include <SDL.h>
#include <pthread.h>

#include <algorithm>
#include <cstdio>
#include <future>
#include <optional>
#include <string>
#include <string_view>

#include "graph/graph.hpp"
#include "platform/sdl_video/display_loss.hpp"
#include "platform/sdl_video/sdl_video.hpp"
#include "platform/sdl_video/startup_watch.hpp"
#include "runtime/fp_traps.hpp"

namespace graph {
namespace {

constexpr int kModeWidth = 800;
constexpr int kModeHeight = 600;
// While pixels keep coming the window looks for them once per display refresh; once none
// has come for kQuietAfterMs it looks only every kIdleLookMs, a few wake-ups a second.
constexpr Uint32 kQuietAfterMs = 500;
constexpr Uint32 kIdleLookMs = 250;
// How long a compositor may take to tell a maximised window its size.
constexpr Uint32 kConfigureWaitMs = 2000;

struct Borders {
  int top = 0, left = 0, bottom = 0, right = 0;
};

Borders BordersOf(SDL_Window* window) {
  Borders b;
  if (SDL_GetWindowBordersSize(window, &b.top, &b.left, &b.bottom, &b.right) != 0) return {};
  return b;
}

Uint32 RefreshPeriodMs() {
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.refresh_rate > 0)
    return static_cast<Uint32>(std::max(1, 1000 / mode.refresh_rate));
  return 16;
}

bool OnWayland() { return std::string_view(SDL_GetCurrentVideoDriver()) == "wayland"; }

// SDL's failure in its own words, unless the display is going away: then it ends the program
// as the lost display it is.
std::string InSdlsWords(const char* what) {
  sdl_video::EndIfCompositorGoing();
  return std::string(what) + ": " + SDL_GetError();
}

// Everything the window thread owns while the window is open.
class WindowService {
 public:
  WindowService(KeptSurface& surface, GraphWindow::Control& control)
      : surface_(surface), control_(control) {}
  WindowService(const WindowService&) = delete;
  WindowService& operator=(const WindowService&) = delete;
  ~WindowService() { Destroy(); }

  std::int16_t Show(WindowMode mode);
  void Serve();
  void Destroy();
  // Why Show opened no window.
  const std::string& Why() const { return why_; }

 private:
  // Maximises the shown window and waits for the size the compositor gives it.
  SDL_Point MaximiseForCompositor();
  void Handle(const SDL_Event& event);
  bool Present();
  std::string TakeTitle();
  std::optional<std::string> TakeTitleChange();  // the new title, once after each change

  KeptSurface& surface_;
  GraphWindow::Control& control_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* staging_ = nullptr;  // for a window surface whose pixels are not 0x00RRGGBB
  bool repaint_ = true;
  std::string why_;
};

std::int16_t WindowService::Show(WindowMode mode) {
  SDL_Rect usable;
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
    why_ = InSdlsWords("the screen's size is unknown");
    return kGrNotDetected;
  }
  if (mode == WindowMode::k800x600 && (usable.w < kModeWidth || usable.h < kModeHeight)) {
    why_ = TooSmallFor800x600(usable.w, usable.h) + " plus its frame";
    return kGrInvalidMode;
  }

  const bool maximised = mode == WindowMode::kMaximised;
  // A compositor sizes a maximised window itself (its output less its panels, which SDL's
  // usable bounds do not know) and takes no other size for it; SDL follows that size only
  // when the window is maximised after it is shown, from a different size.
  const bool compositor_sizes = maximised && OnWayland();
  const SDL_Point first = !maximised          ? SDL_Point{kModeWidth, kModeHeight}
                          : compositor_sizes ? SDL_Point{usable.w / 2, usable.h / 2}
                                             : SDL_Point{usable.w, usable.h};
  const Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE |
                       (maximised && !compositor_sizes ? SDL_WINDOW_MAXIMIZED : 0);
  sdl_video::StartupWatch watch;  // until the window shows its first frame
  window_ = SDL_CreateWindow(TakeTitle().c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                             first.x, first.y, flags);
  if (window_ == nullptr) {
    why_ = InSdlsWords("SDL could not make it");
    return kGrError;
  }
  sdl_video::WatchDisplay(window_);

  // The frame is known once the window manager has framed the shown window.
  const Borders b = BordersOf(window_);
  const SDL_Point client{usable.w - b.left - b.right, usable.h - b.top - b.bottom};
  if (!maximised && (client.x < kModeWidth || client.y < kModeHeight)) {
    why_ = TooSmallFor800x600(usable.w, usable.h) + " plus its frame (which takes " +
           std::to_string(b.left + b.right) + " x " + std::to_string(b.top + b.bottom) +
           " pixels)";
    Destroy();
    return kGrInvalidMode;
  }
  const SDL_Point size = !maximised        ? first
                         : compositor_sizes ? MaximiseForCompositor()
                                            : client;
  surface_.Resize(size.x, size.y);
  if (!Present()) {
    why_ = InSdlsWords("it has no surface to draw into");
    Destroy();
    return kGrError;
  }
  return kGrOk;
}

SDL_Point WindowService::MaximiseForCompositor() {
  SDL_MaximizeWindow(window_);
  const Uint32 start = SDL_GetTicks();
  bool sized = false;
  while (!sized && window_ != nullptr &&
         !SDL_TICKS_PASSED(SDL_GetTicks(), start + kConfigureWaitMs)) {
    SDL_Event event;
    sdl_video::EndIfDisplayLost();
    if (!SDL_WaitEventTimeout(&event, 10)) continue;
    sized = event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
    Handle(event);
  }
  SDL_Point size{0, 0};  // no window left: Present fails, and says why
  if (window_ != nullptr) SDL_GetWindowSize(window_, &size.x, &size.y);
  return size;
}

void WindowService::Handle(const SDL_Event& event) {
  if (sdl_video::DestroyedFromOutside(event, window_)) {
    sdl_video::BeforeDestroyingGoneWindow(window_);
    Destroy();  // as if closed; SDL's requests on the gone window fail harmlessly
  } else if (event.type == SDL_QUIT) {
    sdl_video::EndIfDisplayLost();
    Destroy();
  } else if (event.type == SDL_WINDOWEVENT) {
    switch (event.window.event) {
      case SDL_WINDOWEVENT_CLOSE:
        Destroy();
        break;
      case SDL_WINDOWEVENT_EXPOSED:
      case SDL_WINDOWEVENT_SIZE_CHANGED:
      case SDL_WINDOWEVENT_RESTORED:
        repaint_ = true;
        break;
      default:
        break;
    }
  }
}

bool WindowService::Present() {
  SDL_Surface* target = SDL_GetWindowSurface(window_);  // fetched anew: resizes replace it
  if (target == nullptr) return false;
  if (repaint_) SDL_FillRect(target, nullptr, 0);
  if (target->format->format == SDL_PIXELFORMAT_RGB888) {
    surface_.CopyTo(static_cast<std::uint32_t*>(target->pixels), target->pitch / 4,
                    std::min(target->w, surface_.width), std::min(target->h, surface_.height));
  } else {
    if (staging_ == nullptr)
      staging_ = SDL_CreateRGBSurfaceWithFormat(0, surface_.width, surface_.height, 32,
                                                SDL_PIXELFORMAT_RGB888);
    if (staging_ == nullptr) return false;
    surface_.CopyTo(static_cast<std::uint32_t*>(staging_->pixels), staging_->pitch / 4,
                    surface_.width, surface_.height);
    SDL_BlitSurface(staging_, nullptr, target, nullptr);
  }
  SDL_UpdateWindowSurface(window_);
  repaint_ = false;
  return true;
}

void WindowService::Serve() {
  const Uint32 period = RefreshPeriodMs();
  Uint32 next_look = SDL_GetTicks();
  Uint32 last_change = next_look;
  while (window_ != nullptr && !control_.quit.load(std::memory_order_acquire)) {
    const Uint32 now = SDL_GetTicks();
    const int wait = SDL_TICKS_PASSED(now, next_look) ? 0 : static_cast<int>(next_look - now);
    SDL_Event event;
    sdl_video::EndIfDisplayLost();  // Present may have met the broken connection
    if (SDL_WaitEventTimeout(&event, wait)) {
      do Handle(event);
      while (window_ != nullptr && SDL_PollEvent(&event));
    }
    if (window_ == nullptr) break;
    if (const auto title = TakeTitleChange()) SDL_SetWindowTitle(window_, title->c_str());
    const Uint32 after = SDL_GetTicks();
    if (!SDL_TICKS_PASSED(after, next_look)) continue;
    if (surface_.TakeChanged() || repaint_) {
      Present();
      last_change = after;
    }
    next_look = SDL_GetTicks() + (after - last_change >= kQuietAfterMs ? kIdleLookMs : period);
  }
}

std::string WindowService::TakeTitle() {
  std::lock_guard lock(control_.wake_lock);
  control_.title_changed = false;
  return control_.title;
}

std::optional<std::string> WindowService::TakeTitleChange() {
  std::lock_guard lock(control_.wake_lock);
  if (!control_.title_changed) return std::nullopt;
  control_.title_changed = false;
  return control_.title;
}

void WindowService::Destroy() {
  if (staging_ != nullptr) SDL_FreeSurface(staging_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  staging_ = nullptr;
  window_ = nullptr;
  surface_.halt.fetch_or(KeptSurface::kClosedByUser, std::memory_order_relaxed);
}

void AllowWakeUps(GraphWindow::Control& control, bool allowed) {
  std::lock_guard lock(control.wake_lock);
  control.can_wake = allowed;
}

struct Outcome {
  std::int16_t result;
  std::string why;
};

void RunWindowThread(WindowMode mode, KeptSurface& surface, GraphWindow::Control& control,
                     std::promise<Outcome> shown) {
  pthread_setname_np(pthread_self(), "graph-window");
  rt::MaskFpTrapsForThisThread();
  if (!sdl_video::Start(sdl_video::Characters::kNotRead)) {  // Graph reads keys only
    // When a display was named, Start has said why it cannot be used.
    shown.set_value({kGrNotDetected, sdl_video::DisplayNamed()
                                         ? ""
                                         : "no display server is named (DISPLAY and "
                                           "WAYLAND_DISPLAY are unset)"});
    return;
  }
  AllowWakeUps(control, true);
  {
    WindowService service(surface, control);
    const std::int16_t result = service.Show(mode);
    shown.set_value({result, service.Why()});
    if (result == kGrOk) service.Serve();
  }
  AllowWakeUps(control, false);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  SDL_Quit();
}

}  // namespace

std::int16_t GraphWindow::Open(WindowMode mode, KeptSurface& surface, std::string& why) {
  Close();
  control_.quit.store(false);
  std::promise<Outcome> shown;
  auto result = shown.get_future();
  thread_ = std::thread(RunWindowThread, mode, std::ref(surface), std::ref(control_),
                        std::move(shown));
  const Outcome outcome = result.get();
  if (outcome.result != kGrOk) Close();
  why = outcome.why;
  return outcome.result;
}

void GraphWindow::Close() {
  control_.quit.store(true, std::memory_order_release);
  if (!thread_.joinable()) return;
  // A library that ends the process from the window thread lands here on that very thread,
  // which cannot wait for itself.
  if (thread_.get_id() == std::this_thread::get_id()) {
    thread_.detach();
    return;
  }
  {
    std::lock_guard lock(control_.wake_lock);
    WakeWindowThread();
  }
  thread_.join();
}

void GraphWindow::SetTitle(std::string_view title) {
  std::lock_guard lock(control_.wake_lock);
  control_.title = std::string(title);
  control_.title_changed = true;
  WakeWindowThread();
}

void GraphWindow::RestWhileHidden() {}  // an SDL window never sets kHidden

// Wakes the window thread from its wait for events.
void GraphWindow::WakeWindowThread() {
  if (!control_.can_wake) return;
  SDL_Event wake{};
  wake.type = SDL_USEREVENT;
  SDL_PushEvent(&wake);
}

}  // namespace graph
