// The mouse queries: each asks the platform for the cursor anew.
//
//   GetMouseAbsX/Y  screen coordinates
//   GetMouseWinX/Y  from the window's outer top-left corner (GetPosX, GetPosY)
//   GetMousePosX/Y  client (back-buffer) coordinates, from the frame metrics: WinX - frame
//                   width, WinY - frame height - caption height
// Every subtraction is overflow-checked (run-time error 215).
#pragma once

#include "display/state.hpp"
#include "runtime/export.hpp"

namespace display {

GRAVITY_DISPLAY_API s32 GetMouseAbsX();
GRAVITY_DISPLAY_API s32 GetMouseAbsY();
GRAVITY_DISPLAY_API s32 GetMouseWinX();
GRAVITY_DISPLAY_API s32 GetMouseWinY();
GRAVITY_DISPLAY_API s32 GetMousePosX();
GRAVITY_DISPLAY_API s32 GetMousePosY();

}  // namespace display
