// platform/win32, system part: the performance counter, system metrics and the window
// rectangle, with their Win32 names.
//
//   QueryPerformanceCounter    CLOCK_MONOTONIC in nanoseconds: never decreasing
//   QueryPerformanceFrequency  1000000000 (constant)
//   GetSystemMetrics           asks the window backend (window_backend.hpp), which the
//                              windowing half installs and which knows the real display and
//                              its own frame model; without a backend, or for an index the
//                              backend does not give, the answer is 0 (Win32's value for a
//                              metric it cannot give): no display means no screen, no frame
//                              and no caption.
//   GetWindowRect              the backend's answer; FALSE without one.
//
// For tests: SetPerformanceCounterForTesting replaces the counter and its frequency.
#pragma once

#include <cstdint>

#include "platform/win32/types.hpp"

namespace win32 {

BOOL QueryPerformanceCounter(std::int64_t* count);
BOOL QueryPerformanceFrequency(std::int64_t* frequency);
std::int32_t GetSystemMetrics(std::int32_t index);
BOOL GetWindowRect(HWND hwnd, RECT* rect);

// `counter` (nullptr: the monotonic clock again) and its `frequency` in counts per second.
void SetPerformanceCounterForTesting(std::int64_t (*counter)(), std::int64_t frequency);

}  // namespace win32
