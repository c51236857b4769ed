// The program's windows over SDL2: SDL's window records and its implementation of the
// window system (window_system.hpp) and of the window backend interface that the drawing
// half presents through (its frame buffer in sdl_window_surface.cpp). Internal to
// platform/win32; the only header of it that includes SDL.
#pragma once

#include <SDL.h>

#include <chrono>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/win32/user/window_system.hpp"
#include "runtime/fp_traps.hpp"

namespace win32::detail {

// Runs a call into SDL with floating-point traps masked (and SDL's flags discarded).
template <typename Call>
auto Sdl(Call&& call) {
  rt::FpTrapsMasked masked;
  return call();
}

struct SdlWindow final : Window {
  SDL_Window* sdl = nullptr;
  std::uint32_t sdl_id = 0;
  bool destroyed_from_outside = false;  // another client ended it: SDL must not wait for it

  // The client surface while drawing calls hold it (locks nest); presented at the last
  // unlock: the rectangles they wrote. It is the window surface, or `staging` when the
  // window surface's pixels are not 0x00RRGGBB words (sdl_window_surface.cpp).
  int lock_depth = 0;
  SDL_Surface* surface = nullptr;
  SDL_Surface* staging = nullptr;
  std::vector<SDL_Rect> dirty;
};

class SdlWindowSystem final : public WindowSystem {
 public:
  static SdlWindowSystem& Get();

  bool StartVideo() override;
  bool VideoStarted() const override { return video_ == Video::kUp; }
  std::unique_ptr<Window> NewWindow(const char* title, std::int32_t x, std::int32_t y,
                                    std::int32_t width, std::int32_t height, bool resizable,
                                    std::string& why) override;
  bool ShowWindow(Window& window, std::string& why) override;
  void DestroyNative(Window& window) override;
  void SetTitle(Window& window, const std::string& utf8) override;
  ClientArea Client(const Window& window) override;
  void LearnFrame(const Window& window) override;
  bool ScreenSize(std::int32_t& width, std::int32_t& height) override;
  void PumpIfDue() override;
  std::uint32_t Ticks() override;

  SdlWindow* FindSdl(HWND hwnd) { return static_cast<SdlWindow*>(Find(hwnd)); }
  SdlWindow* FindBySdlId(std::uint32_t sdl_id);
  // The window a key event of SDL's is for (messages.cpp); null when none of the program's.
  SdlWindow* KeyboardWindow(std::uint32_t sdl_id);

  // WindowBackend
  bool LockClientSurface(HWND hwnd, PixelSurface& surface) override;
  void UnlockClientSurface(HWND hwnd, std::span<const RECT> changed) override;
  void FreeDrawingSurface(SdlWindow& window);

  static constexpr std::chrono::microseconds kPumpInterval{1000};

  std::uint32_t buttons = 0;  // mouse buttons down (SDL_BUTTON masks)
  SDL_Cursor* arrow = nullptr;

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
  std::chrono::steady_clock::time_point last_pump_{};
  bool pumping_ = false;
  bool text_goes_to_newest_ = false;  // the last event was a key-down
  std::uint32_t keyboard_window_ = 0;  // SDL's id of the window that last had the keyboard
};

}  // namespace win32::detail
