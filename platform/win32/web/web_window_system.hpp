// The program's windows in the browser: each window's client area is a pixel buffer of the
// program's, which the page draws on its canvas (platform/web_page); the page's keys and
// pointer become the window's messages. The page shows one window, the one shown last.
// Internal to platform/win32.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/web_page/page.hpp"
#include "platform/win32/user/window_system.hpp"

namespace win32::detail {

struct WebWindow final : Window {
  // The page lets go of the pixels before they are freed, however the window ends (at the
  // program's exit too, when the window system itself goes).
  ~WebWindow() override { web_page::Hide(picture); }

  ClientArea client;
  std::vector<std::uint32_t> pixels;  // client.width x client.height
  std::atomic<bool> changed{false};
  std::atomic<std::uint32_t> rows{web_page::Picture::kNoRows};
  web_page::Picture picture;
  bool shown = false;

  // Locks nest, like the SDL backend's; the page is told at the last unlock.
  int lock_depth = 0;
  bool drawn = false;
};

class WebWindowSystem final : public WindowSystem {
 public:
  static WebWindowSystem& Get();

  bool StartVideo() override;
  bool VideoStarted() const override { return started_; }
  std::unique_ptr<Window> NewWindow(const char* title, std::int32_t x, std::int32_t y,
                                    std::int32_t width, std::int32_t height, bool resizable,
                                    std::string& why) override;
  bool ShowWindow(Window& window, std::string& why) override;
  void DestroyNative(Window& window) override;
  void SetTitle(Window&, const std::string&) override {}  // the page's canvas has no title bar
  ClientArea Client(const Window& window) override;
  void LearnFrame(const Window&) override {}
  bool ScreenSize(std::int32_t& width, std::int32_t& height) override;
  void PumpIfDue() override;
  std::uint32_t Ticks() override;

  // WindowBackend
  bool LockClientSurface(HWND hwnd, PixelSurface& surface) override;
  void UnlockClientSurface(HWND hwnd, std::span<const RECT> changed) override;

 private:
  WebWindow* Shown();
  void Translate(WebWindow& window, const web_page::InputEvent& event);

  bool started_ = false;
  WebWindow* shown_ = nullptr;
};

}  // namespace win32::detail
