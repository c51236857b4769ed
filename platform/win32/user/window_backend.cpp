#include "platform/win32/user/window_backend.hpp"

#include "platform/win32/gdi/handles.hpp"

namespace win32 {

// A weak reference: a program or test built from the drawing half alone has no windowing
// half, and then no backend, as if SetWindowBackend(nullptr) had been called.
namespace detail {
[[gnu::weak]] WindowBackend& PlatformWindowBackend();
}  // namespace detail

namespace {
WindowBackend* backend = nullptr;
bool chosen = false;  // false: the SDL backend, taken on first use
}  // namespace

void SetWindowBackend(WindowBackend* b) {
  backend = b;
  chosen = true;
}

WindowBackend* CurrentWindowBackend() {
  if (!chosen) SetWindowBackend(&detail::PlatformWindowBackend != nullptr ? &detail::PlatformWindowBackend()
                                                                     : nullptr);
  return backend;
}

HWND CreateWindowHandle(void* window) {
  detail::Object* o = nullptr;
  const HWND h = detail::Table().Create(detail::Kind::kWindow, &o);
  if (h != 0) o->window = detail::WindowData{window, detail::PresentedCopy{}};
  return h;
}

void* WindowFromHandle(HWND hwnd) {
  detail::Object* o = detail::Table().Find(hwnd, detail::Kind::kWindow);
  return o != nullptr ? o->window.window : nullptr;
}

void WindowContentsLost(HWND hwnd) {
  if (detail::Object* o = detail::Table().Find(hwnd, detail::Kind::kWindow); o != nullptr)
    o->window.presented.epoch = 0;
}

bool DestroyWindowHandle(HWND hwnd) {
  if (detail::Table().Find(hwnd, detail::Kind::kWindow) == nullptr) return false;
  detail::Table().Destroy(hwnd);
  return true;
}

}  // namespace win32
