// The high-resolution timer, the frame-rate meter and Max.
//
// The meter is a ring of 65536 stamps (_MSCNT) from the oldest stamp of the last second
// (_MSCNTJ) to the newest (_MSCNTI). A stamp exactly one second older than the newest is out.
#pragma once

#include "display/state.hpp"
#include "runtime/export.hpp"

namespace display {

// Seconds: counter / frequency - _TBEGIN, with a 64-bit mantissa
GRAVITY_DISPLAY_API double GetTimer();
// Stamps the newest slot anew, drops stamps older than one second
GRAVITY_DISPLAY_API void FreshFPS();
GRAVITY_DISPLAY_API void AddFPS();     // counts one frame
GRAVITY_DISPLAY_API u32 GetFPSL();     // frame intervals in the window
GRAVITY_DISPLAY_API double GetFPSR();  // frames per second (0 without a time span)
GRAVITY_DISPLAY_API u32 GetFPS();      // GetFPSR rounded, ties to even

GRAVITY_DISPLAY_API s32 Max(s32 X, s32 Y);  // X if X > Y, otherwise Y
GRAVITY_DISPLAY_API double Max(double X,
                               double Y);  // the same; a NaN is an invalid operation (error 207)

}  // namespace display
