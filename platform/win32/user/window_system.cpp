// Window classes and windows, whatever the backend: registration, creation and destruction
// with the messages the window procedure is told, the default window procedure, the outer
// rectangle and the frame metrics, and the shell32 and winmm calls that belong with a window.
#include "platform/win32/user/window_system.hpp"

#include <algorithm>
#include <limits>
#include <strings.h>
#include <utility>

#include "platform/win32/gdi/gdi.hpp"
#include "platform/win32/gdi/unicode.hpp"

namespace win32 {
namespace detail {

// Gives a pointer that stays good while other windows come and go, since the list holds owning
// pointers and not the records themselves. It dies with its own window, so look it up again after
// anything that may run a window procedure.
Window* WindowSystem::Find(HWND hwnd) {
  if (hwnd == 0) return nullptr;
  for (auto& w : windows_)
    if (w->hwnd == hwnd) return w.get();
  return nullptr;
}

Window& WindowSystem::Adopt(std::unique_ptr<Window> window) {
  windows_.push_back(std::move(window));
  return *windows_.back();
}

// Hands ownership to the caller. From here on Find no longer sees the window, though the record
// lives as long as the caller keeps it.
std::unique_ptr<Window> WindowSystem::Release(HWND hwnd) {
  const auto it = std::find_if(windows_.begin(), windows_.end(),
                               [&](const auto& w) { return w->hwnd == hwnd; });
  if (it == windows_.end()) return nullptr;
  std::unique_ptr<Window> window = std::move(*it);
  windows_.erase(it);
  return window;
}

// Names compare without regard to case, so "Main" finds "MAIN". The result points into the class
// list and is good only until the next AddClass.
const WindowClass* WindowSystem::FindClass(const char* name) const {
  if (name == nullptr) return nullptr;
  for (const auto& c : classes_)
    if (strcasecmp(c.name.c_str(), name) == 0) return &c;
  return nullptr;
}

ATOM WindowSystem::AddClass(const WNDCLASSA& wc) {
  WindowClass c{wc.lpszClassName, wc};
  c.wc.lpszClassName = nullptr;  // the caller's string need not outlive the call
  classes_.push_back(std::move(c));
  // Atoms count up from 0xC000: the first class gets 0xC000, the second 0xC001.
  return next_atom_++;
}

// Runs the procedure at once, inside the caller. It may destroy this window or others, so callers
// must not use a Window pointer they held before the call.
LRESULT WindowSystem::Send(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  const Window* w = Find(hwnd);
  if (w == nullptr || w->proc == nullptr) return 0;
  const WNDPROC proc = w->proc;  // the record may go while the procedure runs
  return proc(hwnd, message, wparam, lparam);
}

void WindowSystem::ReportSize(HWND hwnd, WPARAM state, std::int32_t width, std::int32_t height) {
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  if (w->size_state == state && w->size_width == width && w->size_height == height) return;
  // Stored before the send: the procedure may cause another report, which must compare with the
  // new values, or destroy the window, after which w is dangling.
  w->size_state = state;
  w->size_width = width;
  w->size_height = height;
  Send(hwnd, WM_SIZE, state, MAKELPARAM(width, height));
}

void WindowSystem::ReportMove(HWND hwnd, std::int32_t x, std::int32_t y) {
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  // A flag marks the first report because no coordinate can: (0, 0) and negative positions are
  // both real places for a window.
  if (w->position_known && w->x == x && w->y == y) return;
  w->position_known = true;
  w->x = x;
  w->y = y;
  Send(hwnd, WM_MOVE, 0, MAKELPARAM(x, y));
}

void WindowSystem::ReportGeometry(HWND hwnd, WPARAM state) {
  Window* w = Find(hwnd);
  if (w == nullptr) return;
  // Measured once, before any message goes out. If WM_SIZE destroys the window, the copy is still
  // valid and ReportMove finds no window and does nothing.
  const ClientArea client = Client(*w);
  ReportSize(hwnd, state, client.width, client.height);
  ReportMove(hwnd, client.x, client.y);
}

bool WindowSystem::GetWindowRect(HWND hwnd, RECT& rect) {
  Window* w = Find(hwnd);
  if (w == nullptr) return false;
  const ClientArea client = Client(*w);
  // The outer rectangle is worked out from the client area and the frame model, so it is only as
  // exact as the frame last learned.
  rect = frame.OuterFromClient(client.x, client.y, client.width, client.height);
  return true;
}

bool WindowSystem::GetSystemMetric(std::int32_t index, std::int32_t& value) {
  switch (index) {
    case SM_CXSCREEN:
    case SM_CYSCREEN: {
      std::int32_t width = 0, height = 0;
      // Only the screen size needs video. The frame metrics below come from the model and are
      // answered without a display.
      if (!StartVideo() || !ScreenSize(width, height)) return false;
      value = index == SM_CXSCREEN ? width : height;
      return true;
    }
    case SM_CXFRAME: value = frame.frame_x; return true;
    case SM_CYFRAME: value = frame.frame_y; return true;
    case SM_CYCAPTION: value = frame.caption; return true;
    default: return false;
  }
}

namespace {

// The procedure gets the context as wParam and decides what to paint; the default one fills with
// the class brush. The context is borrowed for this one message.
void EraseBackground(HWND hwnd) {
  const HDC dc = GetDC(hwnd);
  WindowSystem::Get().Send(hwnd, WM_ERASEBKGND, static_cast<WPARAM>(dc), 0);
  ReleaseDC(hwnd, dc);
}

// Returns the 0 that CreateWindowExA fails with, so a refusal is one return statement and its
// reason stays readable through LastWindowError.
HWND RefuseWindow(std::string why) {
  WindowSystem::Get().last_window_error = std::move(why);
  return 0;
}

}  // namespace
}  // namespace detail

using detail::WindowSystem;

HINSTANCE GetModuleHandleA(const char* module_name) {
  return module_name == nullptr ? detail::kProgramInstance : 0;
}

ATOM RegisterClassA(const WNDCLASSA* wc) {
  if (wc == nullptr || wc->lpszClassName == nullptr || wc->lpfnWndProc == nullptr) return 0;
  WindowSystem& ws = WindowSystem::Get();
  // A name can be registered once; a second attempt, in whatever case, gets 0 and leaves the first
  // class as it was.
  if (ws.FindClass(wc->lpszClassName) != nullptr) return 0;
  return ws.AddClass(*wc);
}

HWND CreateWindowExA(DWORD /*ex_style*/, const char* class_name, const char* window_name,
                     DWORD style, std::int32_t x, std::int32_t y, std::int32_t width,
                     std::int32_t height, HWND /*parent*/, HMENU /*menu*/,
                     HINSTANCE /*instance*/, void* /*param*/) {
  using detail::RefuseWindow;
  WindowSystem& ws = WindowSystem::Get();
  ws.last_window_error.clear();
  const detail::WindowClass* cls = ws.FindClass(class_name);
  if (cls == nullptr) return RefuseWindow("no window class of that name");
  if (!ws.StartVideo()) return RefuseWindow(kNoDisplay);
  if (!ws.OnProgramThread()) return RefuseWindow("windows belong to the program's thread");

  // The outer size less the frame the metrics report: the client area.
  const std::int32_t client_w = std::max(1, ws.frame.ClientWidth(width));
  // At least one pixel each way, even when the size asked for is smaller than the frame itself, so
  // the backend never gets an empty client area.
  const std::int32_t client_h = std::max(1, ws.frame.ClientHeight(height));
  std::string why;
  std::unique_ptr<detail::Window> record =
      ws.NewWindow(detail::Utf8FromAnsi(window_name != nullptr ? window_name : "").c_str(), x, y,
                   client_w, client_h,
                   (style & WS_THICKFRAME) != 0, why);
  if (record == nullptr) return RefuseWindow(std::move(why));
  // The class's values are copied into the record, so nothing needs cls once window procedures
  // start to run. One of them could register a class and move the list.
  record->proc = cls->wc.lpfnWndProc;
  record->background = cls->wc.hbrBackground;
  record->cursor = cls->wc.hCursor;
  const HWND hwnd = CreateWindowHandle(record.get());
  if (hwnd == 0) {
    // The record has not been adopted, so DestroyWindow could not find it; the native window is
    // taken down directly and the record freed on return.
    ws.DestroyNative(*record);
    return RefuseWindow("no handle left for the window");
  }
  // The handle, the adoption and the inbox entry all come before WM_CREATE: Send finds the
  // procedure by handle, and the procedure may already use the window.
  record->hwnd = hwnd;
  ws.Adopt(std::move(record));
  ws.inbox.WindowCreated(hwnd);

  // If the procedure has destroyed the window itself, the DestroyWindow call finds nothing and
  // returns FALSE. The reason is set last so that nothing run by the destruction can replace it.
  if (ws.Send(hwnd, WM_CREATE, 0, 0) == -1) {
    DestroyWindow(hwnd);
    return RefuseWindow("the window procedure refused the window");
  }
  // WM_CREATE can return normally and still have destroyed the window, hence the second test.
  if ((style & WS_VISIBLE) != 0 && ws.Find(hwnd) != nullptr) {
    // A window that cannot show what is drawn into it would leave the user a blank.
    if (!ws.ShowWindow(*ws.Find(hwnd), why)) {
      DestroyWindow(hwnd);
      return RefuseWindow(std::move(why));
    }
    detail::EraseBackground(hwnd);
  }
  // Looked up afresh, since WM_CREATE and WM_ERASEBKGND have run the procedure and record was
  // emptied by the adoption.
  detail::Window* w = ws.Find(hwnd);
  if (w == nullptr) return RefuseWindow("the window procedure destroyed the window");
  // Learned before the reports, so a procedure that asks for GetWindowRect during WM_SIZE gets the
  // real frame.
  ws.LearnFrame(*w);
  ws.ReportGeometry(hwnd, SIZE_RESTORED);
  if (ws.Find(hwnd) == nullptr) return RefuseWindow("the window procedure destroyed the window");
  return hwnd;
}

const char* LastWindowError() { return WindowSystem::Get().last_window_error.c_str(); }

BOOL DestroyWindow(HWND hwnd) {
  WindowSystem& ws = WindowSystem::Get();
  if (!ws.OnProgramThread()) return FALSE;
  detail::Window* w = ws.Find(hwnd);
  // A WM_DESTROY handler that calls DestroyWindow again gets FALSE here instead of recursing.
  if (w == nullptr || w->destroying) return FALSE;
  w->destroying = true;
  ws.Send(hwnd, WM_DESTROY, 0, 0);
  // After WM_DESTROY, so that messages the procedure posted while handling it are dropped as well.
  ws.queue.DropWindow(hwnd);
  ws.inbox.WindowDestroyed(hwnd);
  // Forgets the stored key press, so a late TranslateMessage cannot queue characters for a window
  // that is gone.
  if (ws.last_key_down.msg.hwnd == hwnd) ws.last_key_down = detail::QueuedMessage{};
  // The record leaves the list first but is kept alive here, because DestroyNative still needs it
  // after the handle is freed.
  const std::unique_ptr<detail::Window> record = ws.Release(hwnd);
  DestroyWindowHandle(hwnd);
  ws.DestroyNative(*record);
  return TRUE;
}

BOOL SetWindowTextW(HWND hwnd, const char16_t* text) {
  WindowSystem& ws = WindowSystem::Get();
  detail::Window* w = ws.Find(hwnd);
  if (text == nullptr || w == nullptr || !ws.OnProgramThread()) return FALSE;
  ws.SetTitle(*w, detail::Utf8FromUtf16(text));
  return TRUE;
}

LRESULT DefWindowProcA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  WindowSystem& ws = WindowSystem::Get();
  switch (message) {
    case WM_CLOSE:
      DestroyWindow(hwnd);
      return 0;
    case WM_PAINT:
      // Painting by default means erasing: the procedure is sent WM_ERASEBKGND with a fresh
      // context.
      detail::EraseBackground(hwnd);
      return 0;
    case WM_ERASEBKGND: {
      const detail::Window* w = ws.Find(hwnd);
      if (w == nullptr || w->background == 0) return 0;
      // Larger than any client area; drawing clips it to the surface, so the size need not be
      // asked for. The result is 1 when filled and 0 when there is no brush.
      const RECT all{0, 0, std::numeric_limits<LONG>::max(), std::numeric_limits<LONG>::max()};
      FillRect(static_cast<HDC>(wparam), &all, w->background);
      return 1;
    }
    case WM_SETCURSOR: {
      const detail::Window* w = ws.Find(hwnd);
      // Outside the client area, or without a class cursor, the cursor is left alone and FALSE
      // says so.
      if (w == nullptr || LOWORD(lparam) != HTCLIENT || w->cursor == 0) return FALSE;
      SetCursor(w->cursor);
      return TRUE;
    }
    default:
      return 0;
  }
}

HCURSOR LoadCursorA(HINSTANCE instance, UINT cursor_id) {
  return instance == 0 && cursor_id == IDC_ARROW ? detail::kArrowCursor : 0;
}

// Every window takes drops already; what is dropped is ignored by the backend.
void DragAcceptFiles(HWND /*hwnd*/, BOOL /*accept*/) {}

// Checks the argument only: a period of 0 is refused, anything else accepted with no change to a
// timer.
MMRESULT timeBeginPeriod(UINT period) { return period >= 1 ? TIMERR_NOERROR : TIMERR_NOCANDO; }
MMRESULT timeEndPeriod(UINT period) { return period >= 1 ? TIMERR_NOERROR : TIMERR_NOCANDO; }

}  // namespace win32
