// Windows over SDL2: SDL's native windows for the window system, their geometry, the screen
// and the pointer. (The client surface, the backend's frame buffer, is in
// sdl_window_surface.cpp; events become messages in messages.cpp.)
#include <string>

#include "platform/sdl_video/display_loss.hpp"
#include "platform/sdl_video/sdl_video.hpp"
#include "platform/sdl_video/startup_watch.hpp"
#include "platform/win32/sdl/sdl_window_system.hpp"

namespace win32 {
namespace detail {

// Never destroyed: a thread still waiting in SendMessageA when the program ends would hold
// up the destruction of the inbox for ever. At the end the inbox lets every waiting sender
// go instead.
SdlWindowSystem& SdlWindowSystem::Get() {
  static SdlWindowSystem& system = *new SdlWindowSystem;
  static const struct ReleaseSendersAtExit {
    ~ReleaseSendersAtExit() { system.inbox.Close(); }
  } release_senders_at_exit;
  return system;
}

WindowSystem& WindowSystem::Get() { return SdlWindowSystem::Get(); }
WindowBackend& PlatformWindowBackend() { return SdlWindowSystem::Get(); }

namespace {

// SDL's failure in its own words, unless the display is going away: then it ends the program
// as the lost display it is.
std::string SdlError(const char* what) {
  sdl_video::EndIfCompositorGoing();
  return std::string(what) + ": " + SDL_GetError();
}

}  // namespace

bool SdlWindowSystem::StartVideo() {
  if (video_ == Video::kUnknown) {
    const bool up = Sdl([] {
      // A window of ours is an ordinary window: the screen saver may come on.
      SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
      return sdl_video::Start();
    });
    video_ = up ? Video::kUp : Video::kNone;
    if (up) inbox.ClaimOwnership();
  }
  return video_ == Video::kUp;
}

SdlWindow* SdlWindowSystem::FindBySdlId(std::uint32_t sdl_id) {
  for (auto& w : windows_) {
    auto* window = static_cast<SdlWindow*>(w.get());
    if (window->sdl_id == sdl_id) return window;
  }
  return nullptr;
}

std::unique_ptr<Window> SdlWindowSystem::NewWindow(const char* title, std::int32_t x,
                                                   std::int32_t y, std::int32_t width,
                                                   std::int32_t height, bool resizable,
                                                   std::string& why) {
  const Uint32 flags = SDL_WINDOW_HIDDEN | (resizable ? SDL_WINDOW_RESIZABLE : 0);
  // Placed at the outer corner: a window manager puts its frame there (north-west
  // gravity) and the client area inside it, where the frame model expects it.
  SDL_Window* sdl = Sdl([&] {
    sdl_video::StartupWatch watch;
    return SDL_CreateWindow(title, x, y, width, height, flags);
  });
  if (sdl == nullptr) {
    why = Sdl([] { return SdlError("the window system refused the window"); });
    return nullptr;
  }
  Sdl([&] { sdl_video::WatchDisplay(sdl); });
  auto record = std::make_unique<SdlWindow>();
  record->sdl = sdl;
  record->sdl_id = Sdl([&] { return SDL_GetWindowID(sdl); });
  record->dirty.reserve(64);  // a present's bands: a frame allocates nothing
  return record;
}

bool SdlWindowSystem::ShowWindow(Window& window, std::string& why) {
  SDL_Window* sdl = static_cast<SdlWindow&>(window).sdl;
  // SDL_ShowWindow returns once the window is mapped.
  const SDL_Surface* surface = Sdl([&] {
    sdl_video::StartupWatch watch;
    SDL_ShowWindow(sdl);
    return SDL_GetWindowSurface(sdl);
  });
  if (surface != nullptr) return true;
  why = Sdl([] { return SdlError("the window has no surface to draw into"); });
  return false;
}

void SdlWindowSystem::DestroyNative(Window& window) {
  SdlWindow& w = static_cast<SdlWindow&>(window);
  FreeDrawingSurface(w);
  Sdl([&] {
    if (w.destroyed_from_outside) sdl_video::BeforeDestroyingGoneWindow(w.sdl);
    SDL_DestroyWindow(w.sdl);
  });
}

void SdlWindowSystem::SetTitle(Window& window, const std::string& utf8) {
  Sdl([&] { SDL_SetWindowTitle(static_cast<SdlWindow&>(window).sdl, utf8.c_str()); });
}

ClientArea SdlWindowSystem::Client(const Window& window) {
  ClientArea client;
  Sdl([&] {
    SDL_Window* sdl = static_cast<const SdlWindow&>(window).sdl;
    SDL_GetWindowPosition(sdl, &client.x, &client.y);
    SDL_GetWindowSize(sdl, &client.width, &client.height);
  });
  return client;
}

void SdlWindowSystem::LearnFrame(const Window& window) {
  int top = 0, left = 0, bottom = 0, right = 0;
  const int result = Sdl([&] {
    return SDL_GetWindowBordersSize(static_cast<const SdlWindow&>(window).sdl, &top, &left,
                                    &bottom, &right);
  });
  if (result == 0 && (top | left | bottom | right) != 0)
    frame = FrameModel::FromBorders(top, left, bottom);
}

bool SdlWindowSystem::ScreenSize(std::int32_t& width, std::int32_t& height) {
  SDL_Rect bounds{};
  if (Sdl([&] { return SDL_GetDisplayBounds(0, &bounds); }) != 0) return false;
  width = bounds.w;
  height = bounds.h;
  return true;
}

std::uint32_t SdlWindowSystem::Ticks() { return Sdl([] { return SDL_GetTicks(); }); }

}  // namespace detail

using detail::Sdl;
using detail::SdlWindowSystem;

BOOL GetCursorPos(POINT* point) {
  SdlWindowSystem& ws = SdlWindowSystem::Get();
  if (point == nullptr || !ws.StartVideo()) return FALSE;
  int x = 0, y = 0;
  Sdl([&] {
    // SDL asks the X server only when its events say the pointer moved: read them first.
    // (They stay queued for PeekMessageA; no window procedure runs here.)
    sdl_video::EndIfDisplayLost();
    SDL_PumpEvents();
    return SDL_GetGlobalMouseState(&x, &y);
  });
  *point = POINT{x, y};
  return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  SdlWindowSystem& ws = SdlWindowSystem::Get();
  const HCURSOR previous = ws.cursor;
  if (cursor != detail::kArrowCursor || cursor == previous || !ws.VideoStarted()) return previous;
  Sdl([&] {
    if (ws.arrow == nullptr) ws.arrow = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
    if (ws.arrow != nullptr) SDL_SetCursor(ws.arrow);
  });
  ws.cursor = cursor;
  return previous;
}

}  // namespace win32
