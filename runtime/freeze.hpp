// A hook for tests that compare a program's pictures across builds: GRAVITY_FREEZE_AFTER=N
// stops the program for good after its N-th frame, with that frame shown.
//
// A frame is a present of the display library's window (FreshWin) or a pixel a Graph program
// plots (PutPixel); both builds count the same calls, so they stop at the same picture. When
// frozen, the program writes "GRAVITY_FREEZE_AFTER: frozen after N frames" on stderr (in the
// browser the page is also told, state "paused"), and its thread sleeps until the process is
// ended; windows stay up. Unset, nothing ever freezes. The value is digits only, 1 to
// 18446744073709551615; anything else is reported on stderr, quoted as every setting's is
// (quote.hpp), and the program exits with code 2 before it opens a window (StartProgram
// reads it).
#pragma once

#include <cstdint>

#include "runtime/export.hpp"

namespace rt {

inline constexpr const char* kFreezeVariable = "GRAVITY_FREEZE_AFTER";

// The frames left before the freeze (0: never), and the freeze. Defined once, in the
// runtime, so that the libraries and the program count down the same frames.
extern GRAVITY_RUNTIME_API std::uint64_t frames_before_freeze;
[[noreturn]] GRAVITY_RUNTIME_API void Freeze();

// Set by a program that knows more about where it stands than the frames (tribody: the step
// of the frame that froze); Freeze calls it, if set, before the page is told "paused".
using FreezeReport = void (*)();
extern GRAVITY_RUNTIME_API FreezeReport before_freeze;

// Reads GRAVITY_FREEZE_AFTER (see above).
GRAVITY_RUNTIME_API void ReadFreezeSetting();

// One more frame; the N-th freezes the calling thread.
inline void CountFrame() {
  if (frames_before_freeze != 0) [[unlikely]] {
    if (--frames_before_freeze == 0) Freeze();
  }
}

}  // namespace rt
