// The window and its frame buffer. CreateWin opens the one window with a client area of
// W x H, centred on the screen by the requested size, and builds the back buffer _PMAIN
// (filled with the background colour CBG); FreshWin presents the back buffer 1:1, except
// pixels of the key colour 0x000100, where the window keeps what it showed, and counts the
// frame. Until the first FreshWin the window shows its class background, CBG.
//
// The set-up steps are public as the library has always named them: WinInit runs
// WinRegister ("DefaultClass", background brush CBG), WinCreate (outer size = client + 2 x
// frame across, + 2 x frame + caption down; style 0x10CF0000, no title) and WinCreateMain
// (the rebuild of the screen record _MSCR, the back buffer, its font, then _DRAW). The
// surfaces are built three times during CreateWin: in the creation notification (with _HW
// still 0, at the outer size), at its size notification (client size), and by WinInit.
//
// WndProc handles creation (1), destruction (2), move (3: _DRAW), size (5: rebuild at the
// new client size, 0 x 0 when minimised; the content is lost and not refilled), cursor
// (32: the arrow inside the client area, bounds included), user messages (1024: stored for
// IsNextMsg); everything else gets the platform's default (a close request destroys the
// window; the program runs on, and IsNextMsg finds nothing more for it).
//
// No display, or a window the window system refuses (too large, no surface to draw into):
// CreateWin ends the program with a message on stderr that says which, exit code 1.
#pragma once

#include <string_view>

#include "display/state.hpp"
#include "runtime/export.hpp"

namespace display {

GRAVITY_DISPLAY_API void CreateWin(u32 W, u32 H, u32 CFG, u32 CBG);
GRAVITY_DISPLAY_API void CreateWin(u32 W, u32 H, u32 C);  // white foreground, background C
GRAVITY_DISPLAY_API void FreshWin();
// The title of the window _HW, in UTF-8 (nothing without a window). The window has none
// until it is given one.
GRAVITY_DISPLAY_API void SetWinTitle(std::string_view S);

GRAVITY_DISPLAY_API void WinInit();
GRAVITY_DISPLAY_API win32::ATOM WinRegister();
GRAVITY_DISPLAY_API void WinCreate();
GRAVITY_DISPLAY_API void WinCreateMain();
GRAVITY_DISPLAY_API win32::LRESULT WndProc(u32 HW, u32 UM, s32 WP, s32 LP);

}  // namespace display
