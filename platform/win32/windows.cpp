// Window classes and windows over SDL2, the window backend's outer rectangle and metrics,
// cursors and the shell32 and winmm calls that belong with a window. (The client surface,
// the backend's frame buffer, is in sdl_window_surface.cpp.)
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <strings.h>
#include <utility>

#include "platform/sdl_video/display_loss.hpp"
#include "platform/sdl_video/sdl_video.hpp"
#include "platform/sdl_video/startup_watch.hpp"
#include "platform/win32/gdi.hpp"
#include "platform/win32/sdl_window_system.hpp"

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

WindowBackend& SdlWindowBackend() { return SdlWindowSystem::Get(); }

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

Window* SdlWindowSystem::Find(HWND hwnd) {
  if (hwnd == 0) return nullptr;
  for (auto& w : windows_)
    if (w->hwnd == hwnd) return w.get();
  return nullptr;
}

Window* SdlWindowSystem::FindSdl(std::uint32_t sdl_id) {
  for (auto& w : windows_)
    if (w->sdl_id == sdl_id) return w.get();
  return nullptr;
}

Window& SdlWindowSystem::Adopt(std::unique_ptr<Window> window) {
  windows_.push_back(std::move(window));
  return *windows_.back();
}

void SdlWindowSystem::Forget(HWND hwnd) {
  std::erase_if(windows_, [&](const auto& w) { return w->hwnd == hwnd; });
}

const WindowClass* SdlWindowSystem::FindClass(const char* name) const {
  if (name == nullptr) return nullptr;
  for (const auto& c : classes_)
    if (strcasecmp(c.name.c_str(), name) == 0) return &c;
  return nullptr;
}

ATOM SdlWindowSystem::AddClass(const WNDCLASSA& wc) {
  WindowClass c{wc.lpszClassName, wc};
  c.wc.lpszClassName = nullptr;  // the caller's string need not outlive the call
  classes_.push_back(std::move(c));
  return next_atom_++;
}

LRESULT SdlWindowSystem::Send(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const Window* w = Find(hwnd);
  if (w == nullptr || w->proc == nullptr) return 0;
  const WNDPROC proc = w->proc;  // the record may go while the procedure runs
  return proc(hwnd, message, wparam, lparam);
}

void SdlWindowSystem::ReportSize(HWND hwnd, WPARAM state, std::int32_t width, std::int32_t height) {
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  if (w->size_state == state && w->size_width == width && w->size_height == height) return;
  w->size_state = state;
  w->size_width = width;
  w->size_height = height;
  Send(hwnd, WM_SIZE, state, MAKELPARAM(width, height));
}

void SdlWindowSystem::ReportMove(HWND hwnd, std::int32_t x, std::int32_t y) {
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  if (w->position_known && w->x == x && w->y == y) return;
  w->position_known = true;
  w->x = x;
  w->y = y;
  Send(hwnd, WM_MOVE, 0, MAKELPARAM(x, y));
}

void SdlWindowSystem::LearnFrame(const Window& window) {
  int top = 0, left = 0, bottom = 0, right = 0;
  const int result = Sdl([&] {
    return SDL_GetWindowBordersSize(window.sdl, &top, &left, &bottom, &right);
  });
  if (result == 0 && (top | left | bottom | right) != 0)
    frame = FrameModel::FromBorders(top, left, bottom);
}

std::uint32_t SdlWindowSystem::Ticks() { return Sdl([] { return SDL_GetTicks(); }); }

bool SdlWindowSystem::GetWindowRect(HWND hwnd, RECT& rect) {
  Window* w = Find(hwnd);
  if (w == nullptr) return false;
  int x = 0, y = 0, width = 0, height = 0;
  Sdl([&] {
    SDL_GetWindowPosition(w->sdl, &x, &y);
    SDL_GetWindowSize(w->sdl, &width, &height);
  });
  rect = frame.OuterFromClient(x, y, width, height);
  return true;
}

bool SdlWindowSystem::GetSystemMetric(std::int32_t index, std::int32_t& value) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
      if (!StartVideo()) return false;
      SDL_Rect bounds{};
      if (Sdl([&] { return SDL_GetDisplayBounds(0, &bounds); }) != 0) return false;
      value = index == SM_CXSCREEN ? bounds.w : bounds.h;
      return true;
    }
    case SM_CXFRAME: value = frame.frame_x; return true;
    case SM_CYFRAME: value = frame.frame_y; return true;
    case SM_CYCAPTION: value = frame.caption; return true;
    default: return false;
  }
}

namespace {

void EraseBackground(HWND hwnd) {
  const HDC dc = GetDC(hwnd);
  SdlWindowSystem::Get().Send(hwnd, WM_ERASEBKGND, static_cast<WPARAM>(dc), 0);
  ReleaseDC(hwnd, dc);
}

}  // namespace
}  // namespace detail

using detail::Sdl;
using detail::SdlWindowSystem;

HINSTANCE GetModuleHandleA(const char* module_name) {
  return module_name == nullptr ? detail::kProgramInstance : 0;
}

ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (wc == nullptr || wc->lpszClassName == nullptr || wc->lpfnWndProc == nullptr) return 0;
  SdlWindowSystem& ws = SdlWindowSystem::Get();
  if (ws.FindClass(wc->lpszClassName) != nullptr) return 0;
  return ws.AddClass(*wc);
}

namespace {

HWND RefuseWindow(std::string why) {
  SdlWindowSystem::Get().last_window_error = std::move(why);
  return 0;
}

std::string SdlError(const char* what) { return std::string(what) + ": " + SDL_GetError(); }

}  // namespace

HWND CreateWindowExA(DWORD /*ex_style*/, const char* class_name, const char* window_name,
                     DWORD style, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height, HWND /*parent*/, HMENU /*menu*/,
                     HINSTANCE /*instance*/, void* /*param*/) {
  SdlWindowSystem& ws = SdlWindowSystem::Get();
  ws.last_window_error.clear();
  const detail::WindowClass* cls = ws.FindClass(class_name);
  if (cls == nullptr) return RefuseWindow("no window class of that name");
  if (!ws.StartVideo()) return RefuseWindow(kNoDisplay);
  if (!ws.OnProgramThread()) return RefuseWindow("windows belong to the program's thread");

  // The outer size less the frame the metrics report: the client area.
  const std::int32_t client_w = std::max(1, ws.frame.ClientWidth(width));
  const std::int32_t client_h = std::max(1, ws.frame.ClientHeight(height));
  const Uint32 flags = SDL_WINDOW_HIDDEN | ((style & WS_THICKFRAME) != 0 ? SDL_WINDOW_RESIZABLE : 0);
  // Placed at the outer corner: a window manager puts its frame there (north-west
  // gravity) and the client area inside it, where the frame model expects it.
  SDL_Window* sdl = Sdl([&] {
    sdl_video::StartupWatch watch;
    return SDL_CreateWindow(window_name != nullptr ? window_name : "", x, y, client_w, client_h,
                            flags);
  });
  if (sdl == nullptr) return RefuseWindow(Sdl([] { return SdlError("the window system refused the window"); }));
  Sdl([&] { sdl_video::WatchDisplay(sdl); });

  auto record = std::make_unique<detail::Window>();
  record->sdl = sdl;
  record->sdl_id = Sdl([&] { return SDL_GetWindowID(sdl); });
  record->proc = cls->wc.lpfnWndProc;
  record->background = cls->wc.hbrBackground;
  record->cursor = cls->wc.hCursor;
  const HWND hwnd = CreateWindowHandle(record.get());
  if (hwnd == 0) {
    Sdl([&] { SDL_DestroyWindow(sdl); });
    return RefuseWindow("no handle left for the window");
  }
  record->hwnd = hwnd;
  ws.Adopt(std::move(record));
  ws.inbox.WindowCreated(hwnd);

  if (ws.Send(hwnd, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(hwnd);
    return RefuseWindow("the window procedure refused the window");
  }
  if ((style & WS_VISIBLE) != 0 && ws.Find(hwnd) != nullptr) {
    // SDL_ShowWindow returns once the window is mapped.
    const SDL_Surface* surface = Sdl([&] {
      sdl_video::StartupWatch watch;
      SDL_ShowWindow(sdl);
      return SDL_GetWindowSurface(sdl);
    });
    // A window that cannot show what is drawn into it would leave the user a blank.
    if (surface == nullptr) {
      std::string why = Sdl([] { return SdlError("the window has no surface to draw into"); });
      DestroyWindow(hwnd);
      return RefuseWindow(std::move(why));
    }
    detail::EraseBackground(hwnd);
  }
  detail::Window* w = ws.Find(hwnd);
  if (w == nullptr) return RefuseWindow("the window procedure destroyed the window");
  ws.LearnFrame(*w);
  int cw = 0, ch = 0, cx = 0, cy = 0;
  Sdl([&] {
    SDL_GetWindowSize(sdl, &cw, &ch);
    SDL_GetWindowPosition(sdl, &cx, &cy);
  });
  ws.ReportSize(hwnd, SIZE_RESTORED, cw, ch);
  ws.ReportMove(hwnd, cx, cy);
  if (ws.Find(hwnd) == nullptr) return RefuseWindow("the window procedure destroyed the window");
  return hwnd;
}

const char* LastWindowError() { return SdlWindowSystem::Get().last_window_error.c_str(); }

BOOL DestroyWindow(HWND hwnd) {
  SdlWindowSystem& ws = SdlWindowSystem::Get();
  if (!ws.OnProgramThread()) return FALSE;
  detail::Window* w = ws.Find(hwnd);
  if (w == nullptr || w->destroying) return FALSE;
  w->destroying = true;
  ws.Send(hwnd, WM_DESTROY, 0, 0);
  SDL_Window* sdl = ws.Find(hwnd)->sdl;
  ws.queue.DropWindow(hwnd);
  ws.inbox.WindowDestroyed(hwnd);
  if (ws.last_key_down.msg.hwnd == hwnd) ws.last_key_down = detail::QueuedMessage{};
  ws.Forget(hwnd);
  DestroyWindowHandle(hwnd);
  Sdl([&] { SDL_DestroyWindow(sdl); });
  return TRUE;
}

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  SdlWindowSystem& ws = SdlWindowSystem::Get();
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT:
      detail::EraseBackground(hwnd);
      return 0;
    case WM_ERASEBKGND: {
      const detail::Window* w = ws.Find(hwnd);
      if (w == nullptr || w->background == 0) return 0;
      const RECT all{0, 0, std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::max()};
      FillRect(static_cast<HDC>(wparam), &all, w->background);
      return 1;
    }
    case WM_SETCURSOR: {
      const detail::Window* w = ws.Find(hwnd);
      if (w == nullptr || LOWORD(lparam) != HTCLIENT || w->cursor == 0) return FALSE;
      SetCursor(w->cursor);
      return TRUE;
    }
    default:
      return 0;
  }
}

BOOL GetCursorPos(POINT* point) {
  SdlWindowSystem& ws = SdlWindowSystem::Get();
  if (point == nullptr || !ws.StartVideo()) return FALSE;
  int x = 0, y = 0;
  Sdl([&] {
    // SDL asks the X server only when its events say the pointer moved: read them first.
    // (They stay queued for PeekMessageA; no window procedure runs here.)
    SDL_PumpEvents();
    return SDL_GetGlobalMouseState(&x, &y);
  });
  *point = POINT{x, y};
  return TRUE;
}

HCURSOR LoadCursorA(HINSTANCE instance, UINT cursor_id) {
  return instance == 0 && cursor_id == IDC_ARROW ? detail::kArrowCursor : 0;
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

// Every SDL window takes drops already; what is dropped is freed unread (messages.cpp).
void DragAcceptFiles(HWND /*hwnd*/, BOOL /*accept*/) {}

MMRESULT timeBeginPeriod(UINT period) { return period >= 1 ? TIMERR_NOERROR : TIMERR_NOCANDO; }
MMRESULT timeEndPeriod(UINT period) { return period >= 1 ? TIMERR_NOERROR : TIMERR_NOCANDO; }

}  // namespace win32
