// The mouse queries: each asks the platform for the cursor anew.
//
//   GetMouseAbsX/Y  screen coordinates
//   GetMouseWinX/Y  from the window's outer top-left corner (GetPosX, GetPosY)
//   GetMousePosX/Y  client (back-buffer) coordinates, from the frame metrics: WinX - frame
//                   width, WinY - frame height - caption height
// Every subtraction is overflow-checked (run-time error 215).
#pragma once

#include "display/state.hpp"

namespace display {

s32 GetMouseAbsX();
s32 GetMouseAbsY();
s32 GetMouseWinX();
s32 GetMouseWinY();
s32 GetMousePosX();
s32 GetMousePosY();

}  // namespace display
