#include "platform/web_page/page.hpp"

#include <emscripten.h>
#include <emscripten/em_js.h>
#include <emscripten/threading.h>

#include <algorithm>
#include <array>
#include <cmath>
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
  std::atomic<std::int32_t> hidden{0};  // 1 while the page is hidden
  std::array<InputEvent, kRingSize> ring{};
};
static_assert(offsetof(Block, picture) == 0 && offsetof(Block, input_head) == 4 &&
              offsetof(Block, input_tail) == 8 && offsetof(Block, enter_presses) == 12 &&
              offsetof(Block, presents) == 16 && offsetof(Block, progress_done) == 20 &&
              offsetof(Block, progress_total) == 24 && offsetof(Block, hidden) == 28 &&
              offsetof(Block, ring) == 32 && sizeof(InputEvent) == 36);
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

#ifndef __EMSCRIPTEN_PTHREADS__
// Without threads the program runs on the page's thread: now and then it stops where it is
// and lets the browser draw and deliver input (page.js's pause), then goes on from there.
// A run the page stopped never goes on.
EM_ASYNC_JS(void, gravity_page_pause, (double milliseconds), {
  await Module.gravityPage.pause(milliseconds);
});

constexpr double kRunsBetweenYieldsMs = 10.0;
double last_yield = 0.0;
#endif

// Waits a while for the page to change `word` from `value`: beside the page's thread until
// the page wakes it (or `milliseconds` pass), on it for a short pause (the caller looks again).
void WaitForChange(std::atomic<std::int32_t>& word, std::int32_t value, double milliseconds) {
#ifdef __EMSCRIPTEN_PTHREADS__
  emscripten_futex_wait(&word, static_cast<std::uint32_t>(value), milliseconds);
#else
  (void)word;
  (void)value;
  (void)milliseconds;
  gravity_page_pause(50.0);
#endif
}

}  // namespace

#ifdef __EMSCRIPTEN_PTHREADS__
void YieldIfDue() {}

void Sleep(double milliseconds) { emscripten_thread_sleep(milliseconds); }
#else
void YieldIfDue() {
  const double now = emscripten_get_now();
  if (now - last_yield < kRunsBetweenYieldsMs) return;
  gravity_page_pause(0.0);
  last_yield = emscripten_get_now();
}

void Sleep(double milliseconds) { gravity_page_pause(milliseconds); }
#endif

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

void Presented() {
  Attached().presents.fetch_add(1, std::memory_order_relaxed);
  YieldIfDue();
  RestWhileHidden();
}

void Hide(const Picture& picture) {
  if (Attached().picture.load(std::memory_order_relaxed) != &picture) return;
  MAIN_THREAD_EM_ASM({ Module.gravityPage.release($0); }, &picture);
}

void Progress(std::int32_t done, std::int32_t total) {
  Block& b = Attached();
  b.progress_total.store(total, std::memory_order_relaxed);
  b.progress_done.store(done, std::memory_order_relaxed);
  YieldIfDue();
  RestWhileHidden();
}

bool TakeInput(InputEvent& event) {
  Block& b = Attached();
  const std::int32_t tail = b.input_tail.load(std::memory_order_relaxed);
  if (tail == b.input_head.load(std::memory_order_acquire)) {
    YieldIfDue();
    return false;
  }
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
    WaitForChange(b.enter_presses, presses, 1000.0);
  }
  ++enters_waited;
  SetState("running");
}

void SetState(const char* state) {
  MAIN_THREAD_EM_ASM({ Module.gravityPage.state(UTF8ToString($0)); }, state);
}

void RestWhileHidden() {
  Block& b = Attached();
  while (b.hidden.load(std::memory_order_acquire) != 0) {
    WaitForChange(b.hidden, 1, INFINITY);
  }
}

void MarkWhileHidden(std::atomic<std::uint8_t>& mark, std::uint8_t bit) {
  Attached();
  MAIN_THREAD_EM_ASM({ Module.gravityPage.markWhileHidden($0, $1); }, &mark, bit);
}

bool ScreenSize(std::int32_t& width, std::int32_t& height) {
  Attached();
  width = MAIN_THREAD_EM_ASM_INT({ return Module.gravityPage.screenWidth(); });
  height = MAIN_THREAD_EM_ASM_INT({ return Module.gravityPage.screenHeight(); });
  return width > 0 && height > 0;
}

}  // namespace web_page
