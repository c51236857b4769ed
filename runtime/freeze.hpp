// A hook for tests that compare a program's pictures across builds: GRAVITY_FREEZE_AFTER=N
// stops the program for good after its N-th frame, with that frame shown.
//
// A frame is a present of the display library's window (FreshWin) or a pixel a Graph program
// plots (PutPixel); both builds count the same calls, so they stop at the same picture. When
// frozen, the program writes "GRAVITY_FREEZE_AFTER: frozen after N frames" on stderr (in the
// browser the page is also told, state "paused"), and its thread sleeps until the process is
// ended; windows stay up. Unset, nothing ever freezes. The value is digits only, 1 to
// 18446744073709551615; anything else is reported on stderr and the program exits with code
// 2 before it opens a window (StartProgram reads it).
#pragma once

#include <cstdint>

namespace rt {

inline constexpr const char* kFreezeVariable = "GRAVITY_FREEZE_AFTER";

namespace detail {
inline std::uint64_t frames_before_freeze = 0;  // 0: never
[[noreturn]] void Freeze();
}  // namespace detail

// Reads GRAVITY_FREEZE_AFTER (see above).
void ReadFreezeSetting();

// One more frame; the N-th freezes the calling thread.
inline void CountFrame() {
  if (detail::frames_before_freeze != 0) [[unlikely]] {
    if (--detail::frames_before_freeze == 0) detail::Freeze();
  }
}

}  // namespace rt
