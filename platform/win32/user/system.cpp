/*
 * Answers timing and window geometry queries. The counter and its frequency both switch on
 * test_counter, so they stay in the same unit. Metrics and rectangles come from whichever backend
 * is current at the call, and its absence counts as failure.
 */
#include "platform/win32/user/system.hpp"

#include <ctime>

#include "platform/win32/user/window_backend.hpp"

namespace win32 {
namespace {

std::int64_t (*test_counter)() = nullptr;
std::int64_t test_frequency = 0;

}  // namespace

BOOL QueryPerformanceCounter(std::int64_t* count) {
  if (count == nullptr) return FALSE;
  if (test_counter != nullptr) {
    *count = test_counter();
    return TRUE;
  }
  // Seconds and nanoseconds join into one count: 2 s and 5 ns give 2000000005.
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  *count = static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
  return TRUE;
}

BOOL QueryPerformanceFrequency(std::int64_t* frequency) {
  if (frequency == nullptr) return FALSE;
  *frequency = test_counter != nullptr ? test_frequency : 1000000000;
  return TRUE;
}

std::int32_t GetSystemMetrics(std::int32_t index) {
  std::int32_t value = 0;
  if (WindowBackend* backend = CurrentWindowBackend();
      backend != nullptr && backend->GetSystemMetric(index, value))
    return value;
  return 0;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect) {
  if (rect == nullptr) return FALSE;
  WindowBackend* backend = CurrentWindowBackend();
  // The backend fills a local, so the caller's rectangle is unchanged on failure.
  RECT r{};
  if (backend == nullptr || !backend->GetWindowRect(hwnd, r)) return FALSE;
  *rect = r;
  return TRUE;
}

// A null counter restores the monotonic clock, and frequency is then ignored.
void SetPerformanceCounterForTesting(std::int64_t (*counter)(), std::int64_t frequency) {
  test_counter = counter;
  test_frequency = frequency;
}

}  // namespace win32
