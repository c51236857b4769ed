/// @file
/// @brief The mouse queries: GetMouseAbsX/Y, GetMouseWinX/Y, GetMousePosX/Y.
///
/// @defgroup mouse Mouse
/// @brief Where the pointer is, in three frames of reference.
///
/// Each query asks the platform for the cursor anew:
///
/// | query | coordinates |
/// |---|---|
/// | GetMouseAbsX/Y | screen |
/// | GetMouseWinX/Y | from the window's outer top-left corner (GetPosX, GetPosY) |
/// | GetMousePosX/Y | the back buffer's: WinX less the frame, WinY less frame and caption |
///
/// The client coordinates are exact with or without a window manager, and negative or past
/// the size when the pointer is outside the client area. Every subtraction is
/// overflow-checked (run-time error 215).
#pragma once

#include "display/state.hpp"
#include "runtime/export.hpp"

namespace display {
/// @addtogroup mouse
/// @{

GRAVITY_DISPLAY_API s32 GetMouseAbsX();  ///< The pointer's x on the screen.
GRAVITY_DISPLAY_API s32 GetMouseAbsY();  ///< The pointer's y on the screen.
GRAVITY_DISPLAY_API s32 GetMouseWinX();  ///< GetMouseAbsX() - GetPosX().
GRAVITY_DISPLAY_API s32 GetMouseWinY();  ///< GetMouseAbsY() - GetPosY().
GRAVITY_DISPLAY_API s32 GetMousePosX();  ///< The pointer's x in the back buffer.
GRAVITY_DISPLAY_API s32 GetMousePosY();  ///< The pointer's y in the back buffer.

/// @}
}  // namespace display
