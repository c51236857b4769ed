// The seam for the windowing half: window handles, window contexts drawing through a
// backend (a blit into a window context presents), metrics with and without a backend.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/win32/win32.hpp"

namespace {

using namespace win32;

class FakeBackend : public WindowBackend {
 public:
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(16 * 8, 0);
  int locks = 0, unlocks = 0;
  RECT last_changed{};  // what the bands cover together
  std::vector<RECT> bands;  // as the last unlock gave them
  HWND window = 0;

  bool LockClientSurface(HWND hwnd, PixelSurface& s) override {
    if (hwnd != window) return false;
    ++locks;
    s = PixelSurface{pixels.data(), 16, 8, 16};
    return true;
  }
  void UnlockClientSurface(HWND, std::span<const RECT> changed) override {
    ++unlocks;
    bands.assign(changed.begin(), changed.end());
    last_changed = RECT{};
    for (const RECT& c : changed) {
      if (c.left >= c.right || c.top >= c.bottom) continue;
      last_changed = last_changed.left >= last_changed.right
                         ? c
                         : RECT{std::min(last_changed.left, c.left), std::min(last_changed.top, c.top),
                                std::max(last_changed.right, c.right),
                                std::max(last_changed.bottom, c.bottom)};
    }
  }
  bool GetWindowRect(HWND hwnd, RECT& r) override {
    if (hwnd != window) return false;
    r = RECT{100, 50, 130, 90};
    return true;
  }
  bool GetSystemMetric(std::int32_t index, std::int32_t& value) override {
    if (index != SM_CXSCREEN) return false;
    value = 1920;
    return true;
  }
};

TEST(Win32Seam, WithoutBackendMetricsAreZeroAndThereIsNoWindow) {
  SetWindowBackend(nullptr);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 0);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 0);
  // Filled beforehand so that a failed call can be seen to leave it alone.
  RECT r{1, 2, 3, 4};
  EXPECT_EQ(GetWindowRect(0, &r), FALSE);
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(GetDC(0x12345678), 0u);
}

TEST(Win32Seam, BlitIntoWindowContextReachesTheWindowAndPresents) {
  FakeBackend backend;
  int window_object = 0;
  backend.window = CreateWindowHandle(&window_object);
  ASSERT_NE(backend.window, 0u);
  SetWindowBackend(&backend);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
  EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), 0);  // not given by the backend: the fallback
  RECT r{};
  EXPECT_EQ(GetWindowRect(backend.window, &r), TRUE);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(DeleteObject(backend.window), FALSE);  // a window is no GDI object

  const HDC mem = CreateCompatibleDC(0);
  const HBITMAP bm = CreateCompatibleBitmap(mem, 4, 2);
  SelectObject(mem, bm);
  // A COLORREF is 0x00BBGGRR, so this is red.
  SetPixel(mem, 1, 1, 0x0000FF);
  const HDC wdc = GetDC(backend.window);
  ASSERT_NE(wdc, 0u);
  EXPECT_EQ(WindowFromDC(wdc), backend.window);
  // Read after GetDC, so the difference below belongs to the blit alone.
  const int locks_before = backend.locks;
  GdiTransparentBlt(wdc, 10, 5, 4, 2, mem, 0, 0, 4, 2, 0x000100);
  EXPECT_EQ(backend.locks, locks_before + 1);
  EXPECT_EQ(backend.unlocks, backend.locks);
  // Source pixel (1, 1) lands at (10 + 1, 5 + 1) = (11, 6).
  EXPECT_EQ(backend.pixels[6 * 16 + 11], 0xFF0000u);  // red as 0x00RRGGBB
  EXPECT_EQ(backend.last_changed.left, 10);
  EXPECT_EQ(backend.last_changed.top, 5);
  // Right and bottom are exclusive: 10 + 4 = 14 and 5 + 2 = 7.
  EXPECT_EQ(backend.last_changed.right, 14);
  EXPECT_EQ(backend.last_changed.bottom, 7);

  // The window goes: its context stays a handle but draws nothing and locks nothing.
  EXPECT_TRUE(DestroyWindowHandle(backend.window));
  // The fake would still accept this handle, so an unchanged count shows that the blit stopped
  // before reaching the backend.
  const int locks_after = backend.locks;
  // Wiped so that red left by the first blit cannot hide a second one.
  backend.pixels[6 * 16 + 11] = 0;
  GdiTransparentBlt(wdc, 10, 5, 4, 2, mem, 0, 0, 4, 2, 0x000100);
  EXPECT_EQ(backend.locks, locks_after);
  EXPECT_EQ(backend.pixels[6 * 16 + 11], 0u);
  EXPECT_EQ(ReleaseDC(backend.window, wdc), 1);
  // The backend is a local, so it is unregistered before it goes out of scope.
  SetWindowBackend(nullptr);
  DeleteDC(mem);
  DeleteObject(bm);
}

// A copy from a bitmap into a window that repeats the last one copies and presents only the
// rows drawn in the bitmap since (a clear that changes nothing draws nothing); anything else
// written into the window, or its contents lost, makes the next copy a whole one again.
TEST(Win32Seam, ARepeatedCopyIntoAWindowPresentsOnlyWhatChanged) {
#if defined(GRAVITY_PRESENT_WHOLE_FRAMES)
  GTEST_SKIP() << "this build presents whole frames";
#endif
  FakeBackend backend;
  int window_object = 0;
  backend.window = CreateWindowHandle(&window_object);
  SetWindowBackend(&backend);
  const HDC mem = CreateCompatibleDC(0);
  const HBITMAP bm = CreateCompatibleBitmap(mem, 16, 8);
  SelectObject(mem, bm);
  const HBRUSH black = CreateSolidBrush(0x000000), blue = CreateSolidBrush(0xFF0000);
  const RECT all{0, 0, 16, 8};
  const HDC wdc = GetDC(backend.window);
  const auto present = [&] {
    backend.last_changed = RECT{};
    GdiTransparentBlt(wdc, 0, 0, 16, 8, mem, 0, 0, 16, 8, 0x000100);
    const RECT r = backend.last_changed;
    return std::vector<LONG>{r.left, r.top, r.right, r.bottom};
  };
  using Rect = std::vector<LONG>;
  const Rect whole{0, 0, 16, 8}, nothing{0, 0, 0, 0};

  FillRect(mem, &all, black);
  EXPECT_EQ(present(), whole);  // the first copy
  FillRect(mem, &all, black);
  EXPECT_EQ(present(), nothing);
  SetPixel(mem, 3, 2, 0x0000FF);
  const RECT bar{1, 5, 5, 6};
  FillRect(mem, &bar, blue);
  EXPECT_EQ(present(), (Rect{1, 2, 5, 6}));
  EXPECT_EQ(backend.pixels[2 * 16 + 3], 0xFF0000u);
  EXPECT_EQ(backend.pixels[5 * 16 + 4], 0x0000FFu);
  FillRect(mem, &all, black);  // clears only what was drawn
  EXPECT_EQ(present(), (Rect{1, 2, 5, 6}));
  EXPECT_EQ(backend.pixels[2 * 16 + 3], 0u);
  EXPECT_EQ(backend.pixels[5 * 16 + 4], 0u);

  SetPixel(wdc, 9, 7, 0xFFFFFF);  // drawn into the window itself
  EXPECT_EQ(present(), whole);
  EXPECT_EQ(backend.pixels[7 * 16 + 9], 0u);
  WindowContentsLost(backend.window);
  EXPECT_EQ(present(), whole);
  GdiTransparentBlt(wdc, 0, 0, 16, 4, mem, 0, 0, 16, 4, 0x000100);  // another copy
  EXPECT_EQ(present(), whole);

  ReleaseDC(backend.window, wdc);
  DestroyWindowHandle(backend.window);
  SetWindowBackend(nullptr);
  DeleteDC(mem);
  DeleteObject(bm);
  DeleteObject(black);
  DeleteObject(blue);
}

TEST(Win32System, CounterIsMonotonicNanoseconds) {
  std::int64_t f = 0, a = 0, b = 0;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&a);
  QueryPerformanceCounter(&b);
  EXPECT_EQ(f, 1000000000);
  // Equality is allowed, since two quick reads may give the same count.
  EXPECT_GE(b, a);
}

}  // namespace
