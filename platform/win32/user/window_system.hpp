// The windowing half's common part: window classes, window records, the window procedure's
// messages, the message queue and the cross-thread inbox, the same wherever the library runs.
// Internal to platform/win32.
//
// A backend (sdl/ on Linux, web/ in the browser) derives from WindowSystem and supplies the
// native windows: it creates, shows, measures and destroys them, reads its window system's
// events into messages (PumpIfDue) and hands out their pixels (the WindowBackend interface
// of the drawing half). Exactly one backend is linked; WindowSystem::Get() is its instance.
//
// All of it belongs to the program's thread (the first thread that started video), except
// `inbox`, which other threads use through PostMessageA and SendMessageA.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/win32/user/cross_thread.hpp"
#include "platform/win32/user/frame_model.hpp"
#include "platform/win32/user/key_input.hpp"
#include "platform/win32/user/message_queue.hpp"
#include "platform/win32/user/user32.hpp"
#include "platform/win32/user/window_backend.hpp"

namespace win32::detail {

// Handles of shared objects that never come from the handle table: every table handle has
// a generation of at least 1 in its upper 16 bits, so values below 65536 are free.
inline constexpr HINSTANCE kProgramInstance = 0x0400;
inline constexpr HCURSOR kArrowCursor = 0x7F00;

struct WindowClass {
  std::string name;
  WNDCLASSA wc;
};

// A window as the message model sees it; a backend keeps its native window in a subclass.
struct Window {
  virtual ~Window() = default;

  HWND hwnd = 0;
  WNDPROC proc = nullptr;
  HBRUSH background = 0;
  HCURSOR cursor = 0;
  bool minimised = false;
  bool destroying = false;

  // What the window procedure was last told (WM_SIZE, WM_MOVE): repeats are not sent.
  WPARAM size_state = -1;
  std::int32_t size_width = -1, size_height = -1;
  bool position_known = false;
  std::int32_t x = 0, y = 0;
};

// A window's client area: its position on the screen and its size.
struct ClientArea {
  std::int32_t x = 0, y = 0, width = 0, height = 0;
};

class WindowSystem : public WindowBackend {
 public:
  static WindowSystem& Get();  // the linked backend's

  // Video, started once on first need; its thread becomes the program's thread.
  virtual bool StartVideo() = 0;
  virtual bool VideoStarted() const = 0;
  bool OnProgramThread() const { return inbox.OnOwnerThread(); }

  // A native window for a new record, hidden, with a client area of the given size placed
  // with its outer corner at (x, y); nullptr with the reason in `why`.
  virtual std::unique_ptr<Window> NewWindow(const char* title, std::int32_t x, std::int32_t y,
                                            std::int32_t width, std::int32_t height,
                                            bool resizable, std::string& why) = 0;
  // Shows it, returning once the user can see what is drawn into it; false with the reason.
  virtual bool ShowWindow(Window& window, std::string& why) = 0;
  virtual void DestroyNative(Window& window) = 0;
  virtual void SetTitle(Window& window, const std::string& utf8) = 0;
  virtual ClientArea Client(const Window& window) = 0;
  // Takes the window manager's frame around this window as the frame model, once it has one.
  virtual void LearnFrame(const Window& window) = 0;
  // The screen's size; false when it cannot be known.
  virtual bool ScreenSize(std::int32_t& width, std::int32_t& height) = 0;
  // Reads the window system into messages, at most once per pump interval.
  virtual void PumpIfDue() = 0;
  virtual std::uint32_t Ticks() = 0;

  Window* Find(HWND hwnd);
  Window& Adopt(std::unique_ptr<Window> window);
  std::unique_ptr<Window> Release(HWND hwnd);

  const WindowClass* FindClass(const char* name) const;
  ATOM AddClass(const WNDCLASSA& wc);

  // Calls the window procedure (0 when the window does not exist).
  LRESULT Send(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  // WM_SIZE and WM_MOVE when they tell the window procedure something new.
  void ReportSize(HWND hwnd, WPARAM state, std::int32_t width, std::int32_t height);
  void ReportMove(HWND hwnd, std::int32_t x, std::int32_t y);
  // The window's client area as it is now, told to its procedure.
  void ReportGeometry(HWND hwnd, WPARAM state);

  // Input read by a backend's PumpIfDue, as messages. A key press, and the text it typed
  // (Windows-1252) right after it: TranslateMessage turns that text into WM_CHAR; text with
  // no key press of its own (an input method's) is queued as WM_CHAR straight away. A
  // pointer move (client coordinates) first asks the window for its cursor when the pointer
  // is inside, and replaces a move still queued; `time` is the event's, in milliseconds.
  void KeyPressed(HWND hwnd, const VirtualKey& key, bool down, bool repeat, DWORD time);
  void TextTyped(HWND hwnd, std::string_view ansi, bool of_last_key_press, DWORD time);
  void PointerMoved(HWND hwnd, POINT client, bool inside, WPARAM flags, DWORD time);
  void ButtonChanged(HWND hwnd, UINT message, WPARAM flags, POINT client, DWORD time);

  // Messages from other threads into the window procedures and the queue.
  void DeliverMail();
  // A posted message for a window, stamped with the time and the pointer; false when the
  // queue is full.
  bool Post(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

  // WindowBackend, the parts every backend shares.
  bool GetWindowRect(HWND hwnd, RECT& rect) override;
  bool GetSystemMetric(std::int32_t index, std::int32_t& value) override;

  MessageQueue queue;
  CrossThreadInbox inbox{queue};
  FrameModel frame;
  POINT pointer{0, 0};  // last pointer position seen, screen coordinates
  // The key-down PeekMessageA handed out last, with the text its key press typed.
  QueuedMessage last_key_down;
  HCURSOR cursor = 0;
  std::string last_window_error;  // LastWindowError

 protected:
  WindowSystem() = default;
  ~WindowSystem() override = default;

  std::vector<std::unique_ptr<Window>> windows_;

 private:
  std::vector<WindowClass> classes_;
  ATOM next_atom_ = 0xC000;
};

}  // namespace win32::detail
