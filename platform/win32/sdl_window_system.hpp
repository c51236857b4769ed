// The program's windows over SDL2: the state the windowing half's files share, and SDL's
// implementation of the window backend interface (window_backend.hpp) that the drawing half
// presents through (its frame buffer in sdl_window_surface.cpp). Internal to
// platform/win32; the only header of it that includes SDL.
//
// All of it belongs to the program's thread (the first thread that needed SDL video),
// except `inbox`, which other threads use through PostMessageA and SendMessageA.
#pragma once

#include <SDL.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/cross_thread.hpp"
#include "platform/win32/frame_model.hpp"
#include "platform/win32/message_queue.hpp"
#include "platform/win32/user32.hpp"
#include "platform/win32/window_backend.hpp"
#include "runtime/fp_traps.hpp"

namespace win32::detail {

// Runs a call into SDL with floating-point traps masked (and SDL's flags discarded).
template <typename Call>
auto Sdl(Call&& call) {
  rt::FpTrapsMasked masked;
  return call();
}

// Handles of shared objects that never come from the handle table: every table handle has
// a generation of at least 1 in its upper 16 bits, so values below 65536 are free.
inline constexpr HINSTANCE kProgramInstance = 0x0400;
inline constexpr HCURSOR kArrowCursor = 0x7F00;

struct WindowClass {
  std::string name;
  WNDCLASSA wc;
};

struct Window {
  HWND hwnd = 0;
  SDL_Window* sdl = nullptr;
  std::uint32_t sdl_id = 0;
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

  // The client surface while drawing calls hold it (locks nest); presented at the last
  // unlock, as the union of what they wrote.
  int lock_depth = 0;
  SDL_Surface* surface = nullptr;
  RECT dirty{0, 0, 0, 0};
};

class SdlWindowSystem final : public WindowBackend {
 public:
  static SdlWindowSystem& Get();

  // SDL video, started once on first need; its thread becomes the program's thread.
  bool StartVideo();
  bool VideoStarted() const { return video_ == Video::kUp; }
  bool OnProgramThread() const { return inbox.OnOwnerThread(); }

  Window* Find(HWND hwnd);
  Window* FindSdl(std::uint32_t sdl_id);
  Window& Adopt(std::unique_ptr<Window> window);
  void Forget(HWND hwnd);

  const WindowClass* FindClass(const char* name) const;
  ATOM AddClass(const WNDCLASSA& wc);

  // Calls the window procedure (0 when the window does not exist).
  LRESULT Send(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  // WM_SIZE and WM_MOVE when they tell the window procedure something new.
  void ReportSize(HWND hwnd, WPARAM state, std::int32_t width, std::int32_t height);
  void ReportMove(HWND hwnd, std::int32_t x, std::int32_t y);
  // Takes the window manager's frame around this window as the frame model, once it has one.
  void LearnFrame(const Window& window);

  // Messages from other threads into the window procedures and the queue.
  void DeliverMail();
  // Reads the window system into messages, at most once per kPumpInterval.
  void PumpIfDue();
  std::uint32_t Ticks();

  // WindowBackend
  bool LockClientSurface(HWND hwnd, PixelSurface& surface) override;
  void UnlockClientSurface(HWND hwnd, const RECT& changed) override;
  bool GetWindowRect(HWND hwnd, RECT& rect) override;
  bool GetSystemMetric(std::int32_t index, std::int32_t& value) override;

  static constexpr std::chrono::microseconds kPumpInterval{1000};

  MessageQueue queue;
  CrossThreadInbox inbox;
  FrameModel frame;
  POINT pointer{0, 0};       // last pointer position seen, screen coordinates
  std::uint32_t buttons = 0;  // mouse buttons down (SDL_BUTTON masks)
  // The key-down PeekMessageA handed out last, with the text its key press typed.
  QueuedMessage last_key_down;
  HCURSOR cursor = 0;
  SDL_Cursor* arrow = nullptr;
  std::string last_window_error;  // LastWindowError

 private:
  enum class Video { kUnknown, kUp, kNone };
  void Translate(const SDL_Event& event, const SDL_Event* next);
  void OnWindowEvent(const SDL_WindowEvent& event);
  void OnWindowSystemEvent(const SDL_Event& event);
  void OnKey(const SDL_KeyboardEvent& event);
  void OnText(const SDL_TextInputEvent& event);
  void OnMotion(const SDL_MouseMotionEvent& event);
  void OnButton(const SDL_MouseButtonEvent& event);
  WPARAM MouseKeyFlags();

  Video video_ = Video::kUnknown;
  std::vector<std::unique_ptr<Window>> windows_;
  std::vector<WindowClass> classes_;
  ATOM next_atom_ = 0xC000;
  std::chrono::steady_clock::time_point last_pump_{};
  bool pumping_ = false;
  bool text_goes_to_newest_ = false;  // the last event was a key-down
};

}  // namespace win32::detail
