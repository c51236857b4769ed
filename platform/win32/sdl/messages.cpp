// SDL's events as the window system's messages: window changes sent to the window procedure,
// input posted to the queue.
#include <algorithm>

#include "platform/sdl_video/display_loss.hpp"
#include "platform/win32/sdl/keyboard.hpp"
#include "platform/win32/sdl/sdl_window_system.hpp"

namespace win32 {
namespace detail {

void SdlWindowSystem::PumpIfDue() {
  if (!VideoStarted() || pumping_) return;  // a window procedure peeking inside a pump
  const auto now = std::chrono::steady_clock::now();
  if (now - last_pump_ < kPumpInterval) return;
  last_pump_ = now;
  pumping_ = true;
  Sdl([] {
    sdl_video::EndIfDisplayLost();
    SDL_PumpEvents();
  });
  SDL_Event batch[32];
  for (;;) {
    const int n = Sdl([&] {
      return SDL_PeepEvents(batch, 32, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
    });
    for (int i = 0; i < n; ++i) Translate(batch[i], i + 1 < n ? &batch[i + 1] : nullptr);
    if (n < 32) break;
  }
  pumping_ = false;
}

// Window procedures run outside the masked scopes: they are the program's own code.
void SdlWindowSystem::Translate(const SDL_Event& e, const SDL_Event* next) {
  // The flag is taken and cleared for every event, so it lasts for just the one that follows a
  // key-down. A mouse move between the key and its text is enough to lose the link.
  const bool after_key_down = text_goes_to_newest_;
  text_goes_to_newest_ = false;
  switch (e.type) {
    case SDL_WINDOWEVENT:
      OnWindowEvent(e.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      OnKey(e.key);
      break;
    case SDL_TEXTINPUT:
      // Put back only while OnText runs, which passes it on to TextTyped. A second text event in a
      // row therefore gets false.
      text_goes_to_newest_ = after_key_down;
      OnText(e.text);
      text_goes_to_newest_ = false;
      break;
    // Only neighbours merge, so a click keeps its place among the moves: move, move, button, move
    // reports the second move, the button and the last move.
    case SDL_MOUSEMOTION:
      // Moves coalesce: only the newest of a run reaches the window.
      if (next == nullptr || next->type != SDL_MOUSEMOTION ||
          next->motion.windowID != e.motion.windowID)
        OnMotion(e.motion);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      OnButton(e.button);
      break;
    case SDL_QUIT:
      // SDL asks to quit when the last window closes (already a WM_CLOSE) and when the
      // display connection breaks, which ends the program.
      sdl_video::EndIfDisplayLost();
      break;
    case SDL_SYSWMEVENT:
      OnWindowSystemEvent(e);
      break;
    case SDL_DROPFILE:
    case SDL_DROPTEXT:
      Sdl([&] { SDL_free(e.drop.file); });  // accepted, and ignored
      break;
    default:
      break;
  }
}

void SdlWindowSystem::OnWindowEvent(const SDL_WindowEvent& e) {
  SdlWindow* w = FindBySdlId(e.windowID);
  if (w == nullptr) return;
  const HWND hwnd = w->hwnd;
  LearnFrame(*w);  // framing moves the window: the frame is known before WM_MOVE
  // What the window shows may be gone (uncovered, resized, shown again): the next present
  // is a whole one.
  if (e.event == SDL_WINDOWEVENT_EXPOSED || e.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
      e.event == SDL_WINDOWEVENT_SHOWN || e.event == SDL_WINDOWEVENT_RESTORED ||
      e.event == SDL_WINDOWEVENT_MAXIMIZED)
    WindowContentsLost(hwnd);
  switch (e.event) {
    case SDL_WINDOWEVENT_MOVED:
      ReportMove(hwnd, e.data1, e.data2);
      break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
      if (w->minimised) break;
      const Uint32 flags = Sdl([&] { return SDL_GetWindowFlags(w->sdl); });
      ReportSize(hwnd, (flags & SDL_WINDOW_MAXIMIZED) != 0 ? SIZE_MAXIMIZED : SIZE_RESTORED,
                 e.data1, e.data2);
      break;
    }
    case SDL_WINDOWEVENT_MINIMIZED:
      w->minimised = true;
      ReportSize(hwnd, SIZE_MINIMIZED, 0, 0);
      break;
    case SDL_WINDOWEVENT_MAXIMIZED:
    case SDL_WINDOWEVENT_RESTORED: {
      w->minimised = false;
      int width = 0, height = 0;
      Sdl([&] { SDL_GetWindowSize(w->sdl, &width, &height); });
      ReportSize(hwnd, e.event == SDL_WINDOWEVENT_MAXIMIZED ? SIZE_MAXIMIZED : SIZE_RESTORED,
                 width, height);
      break;
    }
    case SDL_WINDOWEVENT_EXPOSED:
      Send(hwnd, WM_PAINT, 0, 0);
      break;
    case SDL_WINDOWEVENT_CLOSE:
      Send(hwnd, WM_CLOSE, 0, 0);
      break;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      keyboard_window_ = e.windowID;
      break;
    default:
      break;
  }
}

// A window that another client destroyed is destroyed here too, as a closed window is
// (its procedure cannot keep a window that is gone).
void SdlWindowSystem::OnWindowSystemEvent(const SDL_Event& e) {
  for (const auto& w : windows_) {
    auto& window = static_cast<SdlWindow&>(*w);
    if (Sdl([&] { return sdl_video::DestroyedFromOutside(e, window.sdl); })) {
      window.destroyed_from_outside = true;
      DestroyWindow(window.hwnd);
      return;
    }
  }
}

// SDL names the window that has its keyboard focus, or none: under Wayland it may lose the
// focus while the compositor still sends the keys to the window (after a click on
// libdecor's title bar, say). Keys come only to a window of the program's that has the
// keyboard, so a key for no window is for the one that last had the focus, or for the only
// window there is.
SdlWindow* SdlWindowSystem::KeyboardWindow(std::uint32_t sdl_id) {
  if (sdl_id != 0) {
    keyboard_window_ = sdl_id;
    return FindBySdlId(sdl_id);
  }
  if (SdlWindow* w = FindBySdlId(keyboard_window_)) return w;  // SDL's ids start at 1
  return windows_.size() == 1 ? static_cast<SdlWindow*>(windows_.front().get()) : nullptr;
}

void SdlWindowSystem::OnKey(const SDL_KeyboardEvent& e) {
  const SdlWindow* w = KeyboardWindow(e.windowID);
  if (w == nullptr) return;
  const VirtualKey key = VirtualKeyOf(e.keysym.scancode, e.keysym.sym);
  if (key.vk == 0) return;
  const bool down = e.type == SDL_KEYDOWN;
  KeyPressed(w->hwnd, key, down, e.repeat != 0, e.timestamp);
  text_goes_to_newest_ = down;
}

void SdlWindowSystem::OnText(const SDL_TextInputEvent& e) {
  const SdlWindow* w = KeyboardWindow(e.windowID);
  if (w == nullptr) return;
  char chars[sizeof e.text];
  const std::size_t n = AnsiFromUtf8(e.text, chars, sizeof chars);
  TextTyped(w->hwnd, std::string_view(chars, n), text_goes_to_newest_, e.timestamp);
}

// Combines the buttons tracked by OnButton with the modifier state SDL holds at the time of the
// call.
WPARAM SdlWindowSystem::MouseKeyFlags() {
  WPARAM flags = 0;
  if ((buttons & SDL_BUTTON_LMASK) != 0) flags |= MK_LBUTTON;
  if ((buttons & SDL_BUTTON_RMASK) != 0) flags |= MK_RBUTTON;
  if ((buttons & SDL_BUTTON_MMASK) != 0) flags |= MK_MBUTTON;
  if ((buttons & SDL_BUTTON_X1MASK) != 0) flags |= MK_XBUTTON1;
  if ((buttons & SDL_BUTTON_X2MASK) != 0) flags |= MK_XBUTTON2;
  const SDL_Keymod mods = Sdl([] { return SDL_GetModState(); });
  if ((mods & KMOD_SHIFT) != 0) flags |= MK_SHIFT;
  if ((mods & KMOD_CTRL) != 0) flags |= MK_CONTROL;
  return flags;
}

void SdlWindowSystem::OnMotion(const SDL_MouseMotionEvent& e) {
  const SdlWindow* w = FindBySdlId(e.windowID);
  if (w == nullptr) return;
  const ClientArea client = Client(*w);
  // Event positions are relative to the client area, so its origin is added: origin (100, 50) and
  // event (10, 20) give (110, 70).
  pointer = POINT{client.x + e.x, client.y + e.y};
  // The far edges are exclusive: in a client area 640 wide, x 639 is inside and 640 is not.
  const bool inside = e.x >= 0 && e.y >= 0 && e.x < client.width && e.y < client.height;
  PointerMoved(w->hwnd, POINT{e.x, e.y}, inside, MouseKeyFlags(), e.timestamp);
}

void SdlWindowSystem::OnButton(const SDL_MouseButtonEvent& e) {
  const SdlWindow* w = FindBySdlId(e.windowID);
  if (w == nullptr) return;
  const bool down = e.type == SDL_MOUSEBUTTONDOWN;
  UINT message = 0;
  WPARAM which = 0;
  switch (e.button) {
    case SDL_BUTTON_LEFT: message = down ? WM_LBUTTONDOWN : WM_LBUTTONUP; break;
    case SDL_BUTTON_RIGHT: message = down ? WM_RBUTTONDOWN : WM_RBUTTONUP; break;
    case SDL_BUTTON_MIDDLE: message = down ? WM_MBUTTONDOWN : WM_MBUTTONUP; break;
    case SDL_BUTTON_X1: message = down ? WM_XBUTTONDOWN : WM_XBUTTONUP; which = XBUTTON1; break;
    case SDL_BUTTON_X2: message = down ? WM_XBUTTONDOWN : WM_XBUTTONUP; which = XBUTTON2; break;
    // Other buttons leave before the mask changes, so they never show up in later flags.
    default: return;
  }
  const std::uint32_t mask = SDL_BUTTON(e.button);
  // Updated before MouseKeyFlags reads it, so a press includes its own button in the flags and a
  // release does not.
  buttons = down ? (buttons | mask) : (buttons & ~mask);
  // The high word names the X button and is 0 for the others. X1 pressed alone gives 0x10000 |
  // MK_XBUTTON1, which is 0x10020.
  ButtonChanged(w->hwnd, message, MouseKeyFlags() | (which << 16), POINT{e.x, e.y},
                e.timestamp);
}

}  // namespace detail
}  // namespace win32
