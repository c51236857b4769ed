// The display library: one window with a back buffer, surfaces and primitives with named
// colours, text, a high-resolution timer and a frame-rate meter, the window itself and its
// event pump. The one header a program includes.
//
//   state.hpp     globals (_HW, _PMAIN, _MSCNT, ...), Bitmap/PBitmap, metrics
//   timing.hpp    GetTimer, FreshFPS, AddFPS, GetFPSL, GetFPSR, GetFPS, Max
//   surfaces.hpp  CreateBMP, ReleaseBMP, DrawBMP, Clear, Bar, Ellipse, Circle, ...
//   colors.hpp    the 142 named colours, TRANSPARENT
//   text.hpp      SetFont, GetStringSize, GetStringWidth, DrawTextXY, DrawTextXYUtf8, I2S, ...
//   keys.hpp      the K_ key codes
//   window.hpp    CreateWin, FreshWin, SetWinTitle, WinInit, WinRegister, WinCreate,
//                 WinCreateMain, WndProc
//   events.hpp    IsNextMsg, CustomMsg, SendMsg, IsMsg, GetMsg, IsKey, GetKey
//   mouse.hpp     GetMouseAbsX/Y, GetMouseWinX/Y, GetMousePosX/Y
//
// Everything is in namespace display; the library runs on the program's thread only. Its
// logic (stores, rings, geometry, colours, surfaces, text) runs without any window.
#pragma once

#include "display/colors.hpp"
#include "display/events.hpp"
#include "display/keys.hpp"
#include "display/mouse.hpp"
#include "display/state.hpp"
#include "display/surfaces.hpp"
#include "display/text.hpp"
#include "display/timing.hpp"
#include "display/window.hpp"
#include "runtime/version.hpp"
