// No heap allocation per frame: presenting the back buffer (FreshWin) and draining an empty
// queue, counted at the C library's allocator, so that what SDL and Xlib allocate counts
// too. Every update of an SDL window surface ends in an X round trip whose reply Xlib and
// xcb allocate (three blocks on Debian 12); a frame may cost exactly that and nothing more,
// so it is compared with SDL's own update of the same window from a buffer in its format.
// A binary of its own: it replaces malloc for the whole process.
#include <gtest/gtest.h>

#include <atomic>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "display/display.hpp"
#include "platform/win32/gdi/gdi.hpp"
#include "platform/win32/user/window_backend.hpp"
#include "tests/support/libc_allocator.hpp"

namespace {
std::atomic<long> allocations{0};
}  // namespace

extern "C" {
void* malloc(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_realloc(p, n);
}
void* memalign(std::size_t alignment, std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  *out = __libc_memalign(alignment, n);
  return *out != nullptr ? 0 : 12;  // ENOMEM
}
void* aligned_alloc(std::size_t alignment, std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  return __libc_memalign(alignment, n);
}
void free(void* p) { __libc_free(p); }
}

namespace {

using namespace display;

template <typename Frame>
long AllocationsOf(Frame frame) {
  const long before = allocations.load();
  for (int i = 0; i < 50; ++i) {
    frame();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));  // so the drains read X too
  }
  return allocations.load() - before;
}

void Drain() {
  while (IsNextMsg()) {
  }
}

TEST(WindowAllocation, AFrameAllocatesNothingBeyondSdlsOwnUpdate) {
  CreateWin(640, 640, 0);
  for (int i = 0; i < 30; ++i) {  // the first events (mapping, exposure) pass
    Drain();
    FreshWin();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  win32::PixelSurface back{};
  win32::ext::GetMemorySurface(_PMAIN->DC, back);
  win32::WindowBackend* backend = win32::CurrentWindowBackend();
  const long sdl_update = AllocationsOf([&] {
    win32::PixelSurface client{};
    ASSERT_TRUE(backend->LockClientSurface(_HW, client));
    for (int y = 0; y < back.height; ++y)
      std::copy(back.Row(y), back.Row(y) + back.width, client.Row(y));
    backend->UnlockClientSurface(_HW, win32::RECT{0, 0, back.width, back.height});
  });
  const long frame = AllocationsOf([] {
    Drain();
    Clear();
    Circle(320, 320, 10, WHITE);
    FreshWin();
  });
  EXPECT_EQ(frame, sdl_update);
}

}  // namespace
