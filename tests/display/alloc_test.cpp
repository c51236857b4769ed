// No heap allocation per primitive call: a frame of the swarm program (Clear, 256 circles
// each making and deleting its pen and brush, the frame rate as text), counted with a
// replaced operator new once the glyphs are cached.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "display/display.hpp"

namespace {
std::atomic<long> allocations{0};
}  // namespace

void* operator new(std::size_t n) {
  allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace display;

void Frame(u32 fps) {
  Clear();
  for (s32 i = 0; i < 256; ++i) Circle(20 + (i % 16) * 38, 20 + (i / 16) * 38, 10, WHITE);
  DrawTextXY(I2S(fps), 0, 0, 0xFFFFFF);
}

TEST(Allocation, ComposingAFrameAllocatesNothing) {
  _PMAIN = CreateBMP(640, 640, BLACK);
  SetFont();
  Frame(1234567890);  // first frame: font found, every digit rasterised and cached
  const long before = allocations.load();
  Frame(456);
  Frame(789);
  EXPECT_EQ(allocations.load() - before, 0);
}

}  // namespace
