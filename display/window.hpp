/// @file
/// @brief The window and its frame buffer: CreateWin, FreshWin, SetWinTitle.
///
/// @defgroup window Window and frame buffer
/// @brief The one window, its back buffer, and the set-up steps.
///
/// CreateWin opens the one window with a client area of W x H, centred on the screen by the
/// requested size, and builds the back buffer _PMAIN (filled with the background colour CBG);
/// FreshWin presents the back buffer 1:1, except pixels of the key colour 0x000100, where the
/// window keeps what it showed, and counts the frame. Until the first FreshWin the window
/// shows its class background, CBG.
///
/// The set-up steps are public as the library has always named them: WinInit runs
/// WinRegister ("DefaultClass", background brush CBG), WinCreate (outer size = client + 2 x
/// frame across, + 2 x frame + caption down; style 0x10CF0000, no title) and WinCreateMain
/// (the rebuild of the screen record _MSCR, the back buffer, its font, then _DRAW). The
/// surfaces are built three times during CreateWin: in the creation notification (with _HW
/// still 0, at the outer size), at its size notification (client size), and by WinInit.
///
/// WndProc handles creation (1), destruction (2), move (3: _DRAW), size (5: rebuild at the
/// new client size, 0 x 0 when minimised; the content is lost and not refilled), cursor
/// (32: the arrow inside the client area, bounds included), user messages (1024: stored for
/// IsNextMsg); everything else gets the platform's default (a close request destroys the
/// window; the program runs on, and IsNextMsg finds nothing more for it).
///
/// No display, or a window the window system refuses (too large, no surface to draw into):
/// CreateWin ends the program with a message on stderr that says which, exit code 1.
#pragma once

#include <string_view>

#include "display/state.hpp"
#include "runtime/export.hpp"

namespace display {
/// @addtogroup window
/// @{

/// Opens the window with a W x H client area, foreground CFG and background CBG, and builds
/// the back buffer _PMAIN, filled with CBG. Call it once, before any drawing.
///
/// The window is centred by the requested size (_X, _Y never negative). W or H above
/// 2147483647: run-time error 201; an overflow in the position or outer size: 215. No
/// display, or a window the window system refuses: a line on stderr that says which, exit
/// code 1. A second call opens a second window, whose handle replaces _HW.
GRAVITY_DISPLAY_API void CreateWin(u32 W, u32 H, u32 CFG, u32 CBG);
/// CreateWin(W, H, WHITE, C): white foreground, background C.
GRAVITY_DISPLAY_API void CreateWin(u32 W, u32 H, u32 C);
/// Presents the back buffer in the window and counts one frame (AddFPS).
///
/// The copy is 1:1 from (0, 0); pixels of the key colour 0x000100 (TRANSPARENT) keep what
/// the window showed there. The library never waits here: a loop that should not spin a
/// whole core sleeps between frames itself. After the window was closed it does nothing
/// visible. Before CreateWin: run-time error 216.
GRAVITY_DISPLAY_API void FreshWin();
/// Sets the title of the window _HW, in UTF-8; does nothing without a window. The window
/// has no title until it is given one.
GRAVITY_DISPLAY_API void SetWinTitle(std::string_view S);

/// CreateWin's set-up: WinRegister, WinCreate, then WinCreateMain.
GRAVITY_DISPLAY_API void WinInit();
/// Registers the class "DefaultClass" (window procedure WndProc, background brush _CBG) from
/// _WC and returns its atom, which nothing reads; a second registration is refused (0).
GRAVITY_DISPLAY_API win32::ATOM WinRegister();
/// Turns _W, _H into the outer size (+ 2 x frame across, + 2 x frame + caption down; run-time
/// error 215 on overflow) and creates the window at (_X, _Y), style 0x10CF0000, into _HW.
GRAVITY_DISPLAY_API void WinCreate();
/// The rebuild of the window-side surfaces: releases _MSCR and _PMAIN, makes the screen
/// record _MSCR at _W x _H and a new back buffer _PMAIN (its pixels unfilled), selects the
/// font, then calls _DRAW if one is installed. A negative _W or _H: run-time error 201.
GRAVITY_DISPLAY_API void WinCreateMain();
/// The window procedure: the platform calls it with the window, the message code UM and its
/// two parameters; the description of this group says what each code does. Returns 0, or
/// the default handling's result for the codes it leaves to the platform.
GRAVITY_DISPLAY_API win32::LRESULT WndProc(u32 HW, u32 UM, s32 WP, s32 LP);

/// @}
}  // namespace display
