// The display library: one window with a back buffer, surfaces and primitives with named
// colours, text, a high-resolution timer and a frame-rate meter (and, with Part 1.1 and 1.4,
// the window itself and its event pump). The one header a program includes.
//
//   state.hpp     Part 1.6  globals (_HW, _PMAIN, _MSCNT, ...), Bitmap/PBitmap, metrics
//   timing.hpp    Part 1.5  GetTimer, FreshFPS, AddFPS, GetFPSL, GetFPSR, GetFPS, Max
//   surfaces.hpp  Part 1.2  CreateBMP, ReleaseBMP, DrawBMP, Clear, Bar, Ellipse, Circle, ...
//   colors.hpp    Part 1.2  the 142 named colours, TRANSPARENT
//   text.hpp      Part 1.3  SetFont, GetStringSize, GetStringWidth, DrawTextXY, I2S, AS2PC
//   keys.hpp      Part 1.4  the K_ key codes
//
// Everything is in namespace display; the library runs on the program's thread only. Its
// logic (stores, rings, geometry, colours, surfaces, text) runs without any window.
#pragma once

#include "display/colors.hpp"
#include "display/keys.hpp"
#include "display/state.hpp"
#include "display/surfaces.hpp"
#include "display/text.hpp"
#include "display/timing.hpp"
