/*
 * Runs the window layer on a web page: a window is a pixel buffer in memory that the page shows,
 * and the page's input comes back as window messages. StartVideo has to run first, since PumpIfDue
 * takes no input before it and its thread becomes the inbox's owner. Drawing locks the buffer,
 * marks the changed rows on unlock, and the outermost unlock raises the changed flag and tells the
 * page. The other way, PumpIfDue takes events one by one and Translate turns them into messages
 * for the window last shown, which ShowWindow sets and DestroyNative clears.
 */
#include "platform/win32/web/web_window_system.hpp"

#include <chrono>
#include <string_view>

#include "platform/win32/gdi/code_page.hpp"

namespace win32 {
namespace detail {
namespace {

using web_page::InputEvent;
using web_page::InputType;

// The moment is fixed by the first call and is the zero of Ticks; StartVideo calls it for that
// effect alone.
std::chrono::steady_clock::time_point Start() {
  static const auto start = std::chrono::steady_clock::now();
  return start;
}

// The page's modifier and button bits as a mouse message's key flags.
WPARAM MouseKeyFlags(const InputEvent& e) {
  // For example, buttons 3 with modifiers 1 gives MK_LBUTTON, MK_RBUTTON and MK_SHIFT together.
  WPARAM flags = 0;
  if ((e.buttons & 1) != 0) flags |= MK_LBUTTON;
  if ((e.buttons & 2) != 0) flags |= MK_RBUTTON;
  if ((e.buttons & 4) != 0) flags |= MK_MBUTTON;
  if ((e.buttons & 8) != 0) flags |= MK_XBUTTON1;
  if ((e.buttons & 16) != 0) flags |= MK_XBUTTON2;
  if ((e.modifiers & 1) != 0) flags |= MK_SHIFT;
  if ((e.modifiers & 2) != 0) flags |= MK_CONTROL;
  return flags;
}

// The message and XBUTTON word of a button going down or up (the page's numbering).
bool ButtonMessage(std::int32_t button, bool down, UINT& message, WPARAM& which) {
  // Only buttons 3 and 4 write `which`, so the caller must set it to 0 beforehand. An unknown
  // button gives false and no message.
  switch (button) {
    case 0: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; return true;
    case 1: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; return true;
    case 2: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; return true;
    case 3: message = down ? WM_XBUTTONDOWN : WM_XBUTTONUP; which = XBUTTON1; return true;
    case 4: message = down ? WM_XBUTTONDOWN : WM_XBUTTONUP; which = XBUTTON2; return true;
    default: return false;
  }
}

}  // namespace

WebWindowSystem& WebWindowSystem::Get() {
  static WebWindowSystem system;
  return system;
}

// The shared code, the drawing half and this backend all reach the same object, built on first
// use.
WindowSystem& WindowSystem::Get() { return WebWindowSystem::Get(); }
WindowBackend& PlatformWindowBackend() { return WebWindowSystem::Get(); }

// Cannot fail here. Only the first call has an effect: its thread becomes the program's thread,
// and later calls from elsewhere do not change that.
bool WebWindowSystem::StartVideo() {
  if (!started_) {
    started_ = true;
    Start();
    inbox.ClaimOwnership();
  }
  return true;
}

std::unique_ptr<Window> WebWindowSystem::NewWindow(const char* /*title*/, std::int32_t x,
                                                   std::int32_t y, std::int32_t width,
                                                   std::int32_t height, bool /*resizable*/,
                                                   std::string& /*why*/) {
  auto window = std::make_unique<WebWindow>();
  // The page draws no frame: the client area starts at the outer corner asked for.
  window->client = ClientArea{x, y, width, height};
  window->pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
  // The picture points into the window's own buffer, flag and rows, so the record must stay at one
  // address until Hide. The second width is the row length in pixels.
  window->picture = web_page::Picture{window->pixels.data(), width, height, width,
                                      &window->changed, &window->rows};
  return window;
}

bool WebWindowSystem::ShowWindow(Window& window, std::string& /*why*/) {
  auto& w = static_cast<WebWindow&>(window);
  w.shown = true;
  shown_ = &w;
  // Marks every row and raises the flag before Show, so the page's first picture is the whole
  // window and includes what was drawn while it was hidden.
  web_page::MarkRows(w.picture, 0, w.client.height);
  w.changed.store(true, std::memory_order_release);
  web_page::Show(w.picture);
  return true;
}

void WebWindowSystem::DestroyNative(Window& window) {
  // Must come before the record is freed, since the picture points into it. Clearing shown_ keeps
  // later input from reaching a dead window.
  web_page::Hide(static_cast<WebWindow&>(window).picture);
  if (shown_ == &window) shown_ = nullptr;
}

ClientArea WebWindowSystem::Client(const Window& window) {
  return static_cast<const WebWindow&>(window).client;
}

bool WebWindowSystem::ScreenSize(std::int32_t& width, std::int32_t& height) {
  return web_page::ScreenSize(width, height);
}

std::uint32_t WebWindowSystem::Ticks() {
  const auto elapsed = std::chrono::steady_clock::now() - Start();
  // Wraps to 0 after 2^32 milliseconds, about 49.7 days.
  return static_cast<std::uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count());
}

WebWindow* WebWindowSystem::Shown() { return shown_; }

void WebWindowSystem::PumpIfDue() {
  if (!started_) return;
  InputEvent event{};
  // Empties the page's input in one go. The window is asked for again at each event, because
  // handling a pointer move runs its procedure, which may destroy it. Events that find no window
  // are taken and dropped.
  while (web_page::TakeInput(event)) {
    WebWindow* w = Shown();
    if (w != nullptr) Translate(*w, event);
  }
}

void WebWindowSystem::Translate(WebWindow& w, const InputEvent& e) {
  const HWND hwnd = w.hwnd;
  const DWORD time = Ticks();
  switch (e.type) {
    case InputType::kKeyDown:
    case InputType::kKeyUp: {
      // Only codes 1 to 0xFE count as keys; others give neither a key message nor text.
      if (e.code <= 0 || e.code > 0xFE) return;
      // The low byte is the scan code and bit 8 a separate flag: 0x11D becomes 0x1D with the flag
      // true.
      const VirtualKey key{static_cast<UINT>(e.code), static_cast<std::uint8_t>(e.scan & 0xFF),
                           (e.scan & 0x100) != 0};
      const bool down = e.type == InputType::kKeyDown;
      KeyPressed(hwnd, key, down, e.repeat != 0, time);
      // Sent right after its key-down, while that is still the newest message, so TextTyped
      // attaches the character to it.
      if (down && e.character > 0) {
        const char ansi = static_cast<char>(AnsiFromUnicode(static_cast<std::uint32_t>(e.character)));
        TextTyped(hwnd, std::string_view(&ansi, 1), true, time);
      }
      return;
    }
    case InputType::kPointerMove: {
      // Screen position is the client origin plus the event's: a client at (100, 50) and an event
      // at (10, 5) give (110, 55). Set first, because the message copies it.
      pointer = POINT{w.client.x + e.x, w.client.y + e.y};
      // The right and bottom edges are outside: in a client 640 wide, x = 639 is in and 640 is
      // not.
      const bool inside = e.x >= 0 && e.y >= 0 && e.x < w.client.width && e.y < w.client.height;
      PointerMoved(hwnd, POINT{e.x, e.y}, inside, MouseKeyFlags(e), time);
      return;
    }
    case InputType::kButtonDown:
    case InputType::kButtonUp: {
      UINT message = 0;
      WPARAM which = 0;
      if (!ButtonMessage(e.code, e.type == InputType::kButtonDown, message, which)) return;
      pointer = POINT{w.client.x + e.x, w.client.y + e.y};
      // The X button's number goes into the upper 16 bits, so XBUTTON2 adds 0x20000; for the other
      // buttons `which` is 0 and adds nothing.
      ButtonChanged(hwnd, message, MouseKeyFlags(e) | (which << 16), POINT{e.x, e.y}, time);
      return;
    }
  }
}

bool WebWindowSystem::LockClientSurface(HWND hwnd, PixelSurface& s) {
  auto* w = static_cast<WebWindow*>(Find(hwnd));
  if (w == nullptr) return false;
  // Counted, because a copy within one window locks it twice. Both locks get the same live buffer,
  // not a copy.
  ++w->lock_depth;
  s = PixelSurface{w->pixels.data(), w->client.width, w->client.height, w->client.width};
  return true;
}

void WebWindowSystem::UnlockClientSurface(HWND hwnd, std::span<const RECT> changed) {
  auto* w = static_cast<WebWindow*>(Find(hwnd));
  if (w == nullptr || w->lock_depth == 0) return;
  for (const RECT& c : changed) {
    // Empty rectangles mark nothing, so a lock taken only to read presents nothing.
    if (c.left >= c.right || c.top >= c.bottom) continue;
    web_page::MarkRows(w->picture, c.top, c.bottom);
    w->drawn = true;
  }
  // Only the outermost unlock presents. `drawn` carries over from an inner one, so changes
  // reported there are still shown when the outer unlock brings an empty rectangle.
  if (--w->lock_depth > 0 || !w->drawn) return;
  w->drawn = false;
  // Release order puts the pixels and row marks before the flag: a reader that sees it with
  // acquire order sees them too.
  w->changed.store(true, std::memory_order_release);
  web_page::Presented();
}

}  // namespace detail

using detail::WebWindowSystem;

BOOL GetCursorPos(POINT* point) {
  WebWindowSystem& ws = WebWindowSystem::Get();
  // Gives the position from the last pointer event translated, and does not pump for a newer one.
  if (point == nullptr || !ws.StartVideo()) return FALSE;
  *point = ws.pointer;
  return TRUE;
}

// The page's own cursor, an arrow, is the only one.
HCURSOR SetCursor(HCURSOR cursor) {
  WebWindowSystem& ws = WebWindowSystem::Get();
  const HCURSOR previous = ws.cursor;
  // Any other handle leaves the stored cursor as it is; the return value is the stored one either
  // way.
  if (cursor == detail::kArrowCursor) ws.cursor = cursor;
  return previous;
}

}  // namespace win32
