#include "platform/web_page/page.hpp"

#include <emscripten.h>
#include <emscripten/threading.h>

#include <algorithm>
#include <array>
#include <cstddef>

namespace web_page {
namespace {

constexpr std::int32_t kRingSize = 1024;  // events; the page drops what does not fit

// The memory both sides share. page.js reads it by these offsets (in 32-bit words), so
// the layout is fixed here and checked below.
struct Block {
  std::atomic<const Picture*> picture{nullptr};
  std::atomic<std::int32_t> input_head{0};  // events written by the page
  std::atomic<std::int32_t> input_tail{0};  // events taken by the program
  std::atomic<std::int32_t> enter_presses{0};
  std::atomic<std::int32_t> presents{0};  // frames the program presented
  std::atomic<std::int32_t> progress_done{0};
  std::atomic<std::int32_t> progress_total{0};  // 0: the program reports no progress
  std::array<InputEvent, kRingSize> ring{};
};
static_assert(offsetof(Block, picture) == 0 && offsetof(Block, input_head) == 4 &&
              offsetof(Block, input_tail) == 8 && offsetof(Block, enter_presses) == 12 &&
              offsetof(Block, presents) == 16 && offsetof(Block, progress_done) == 20 &&
              offsetof(Block, progress_total) == 24 && offsetof(Block, ring) == 28 &&
              sizeof(InputEvent) == 36);
static_assert(offsetof(Picture, pixels) == 0 && offsetof(Picture, width) == 4 &&
              offsetof(Picture, height) == 8 && offsetof(Picture, stride) == 12 &&
              offsetof(Picture, changed) == 16 && offsetof(Picture, rows) == 20);

Block block;
std::int32_t enters_waited = 0;

// Hands the block to the page once, before anything else reaches it.
Block& Attached() {
  static const bool attached = [] {
    MAIN_THREAD_EM_ASM({ Module.gravityPage.attach($0, $1); }, &block, kRingSize);
    return true;
  }();
  (void)attached;
  return block;
}

}  // namespace

void Show(const Picture& picture) {
  Attached().picture.store(&picture, std::memory_order_release);
  SetState("running");
}

void MarkRows(const Picture& picture, std::int32_t top, std::int32_t bottom) {
  if (top >= bottom) return;
  std::uint32_t old = picture.rows->load(std::memory_order_relaxed), rows = 0;
  do {
    const auto t = std::min(old >> 16, static_cast<std::uint32_t>(top));
    const auto b = std::max(old & 0xFFFFu, static_cast<std::uint32_t>(bottom));
    rows = t << 16 | b;
  } while (!picture.rows->compare_exchange_weak(old, rows, std::memory_order_relaxed));
}

void Presented() { Attached().presents.fetch_add(1, std::memory_order_relaxed); }

void Hide(const Picture& picture) {
  if (Attached().picture.load(std::memory_order_relaxed) != &picture) return;
  MAIN_THREAD_EM_ASM({ Module.gravityPage.release($0); }, &picture);
}

void Progress(std::int32_t done, std::int32_t total) {
  Block& b = Attached();
  b.progress_total.store(total, std::memory_order_relaxed);
  b.progress_done.store(done, std::memory_order_relaxed);
}

bool TakeInput(InputEvent& event) {
  Block& b = Attached();
  const std::int32_t tail = b.input_tail.load(std::memory_order_relaxed);
  if (tail == b.input_head.load(std::memory_order_acquire)) return false;
  event = b.ring[static_cast<std::size_t>(tail % kRingSize)];
  b.input_tail.store(tail + 1, std::memory_order_release);
  return true;
}

void WaitForEnter() {
  Block& b = Attached();
  SetState("waiting");
  for (;;) {
    const std::int32_t presses = b.enter_presses.load(std::memory_order_acquire);
    if (presses > enters_waited) break;
    emscripten_futex_wait(&b.enter_presses, static_cast<std::uint32_t>(presses), 1000.0);
  }
  ++enters_waited;
  SetState("running");
}

void SetState(const char* state) {
  MAIN_THREAD_EM_ASM({ Module.gravityPage.state(UTF8ToString($0)); }, state);
}

bool ScreenSize(std::int32_t& width, std::int32_t& height) {
  Attached();
  width = MAIN_THREAD_EM_ASM_INT({ return Module.gravityPage.screenWidth(); });
  height = MAIN_THREAD_EM_ASM_INT({ return Module.gravityPage.screenHeight(); });
  return width > 0 && height > 0;
}

}  // namespace web_page
