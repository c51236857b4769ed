/// @file
/// @brief The high-resolution timer, the frame-rate meter and Max.
///
/// @defgroup timing Timing and frame rate
/// @brief A clock in seconds, the frames of the last second, and Max.
///
/// The meter is a ring of 65536 stamps (_MSCNT) from the oldest stamp of the last second
/// (_MSCNTJ) to the newest (_MSCNTI); FreshWin counts each frame. A stamp exactly one second
/// older than the newest is out. Before the first FreshWin every reading is 0.
///
/// The library never waits nor limits the frame rate: a loop runs as fast as it goes. One
/// that should not spin a whole core sleeps between frames with the standard library, as
/// the showcase example does, `std::this_thread::sleep_for(std::chrono::milliseconds(10))`
/// after FreshWin, or `sleep_until` a deadline that steps by 1/60 s for a steady rate.
#pragma once

#include "display/state.hpp"
#include "runtime/export.hpp"

namespace display {
/// @addtogroup timing
/// @{

/// Seconds on the high-resolution counter less _TBEGIN, with a 64-bit mantissa: the counter's
/// own time before CreateWin, the seconds since the window's creation after it.
GRAVITY_DISPLAY_API double GetTimer();
/// Stamps the newest slot anew and drops stamps one second or more older than it.
GRAVITY_DISPLAY_API void FreshFPS();
/// Counts one frame: the next slot, stamped (FreshWin calls it).
GRAVITY_DISPLAY_API void AddFPS();
/// The frame intervals within the last second: the stamps there less one.
GRAVITY_DISPLAY_API u32 GetFPSL();
/// Frames per second over the last second: GetFPSL() / the span of its stamps, after
/// FreshFPS; 0 without a span (no frame yet, or none for a second).
GRAVITY_DISPLAY_API double GetFPSR();
/// GetFPSR() rounded to the nearest, ties to even: frames 0.02 s apart give 50.
GRAVITY_DISPLAY_API u32 GetFPS();

/// X if X > Y, otherwise Y (Max(3, 3) is the second 3).
GRAVITY_DISPLAY_API s32 Max(s32 X, s32 Y);
/// X if X > Y, otherwise Y. A NaN is an invalid operation: run-time error 207.
GRAVITY_DISPLAY_API double Max(double X, double Y);

/// @}
}  // namespace display
