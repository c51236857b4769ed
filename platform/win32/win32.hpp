// platform/win32: the Win32 operations the display library calls, on Linux.
//
//   types.hpp           handles, records (MSG, WNDCLASSA, TEXTMETRICA, ...) and constants
//   gdi.hpp             drawing half: contexts, bitmaps, pens, brushes, fonts, primitives,
//                       blits and text; pure software (+ FreeType/fontconfig)
//   system.hpp          counter, metrics, window rectangle
//   window_backend.hpp  the seam the windowing half (SDL2) plugs into
//   user32.hpp          windowing half: classes, windows, messages, input, cursor (SDL2)
#pragma once

#include "platform/win32/gdi.hpp"
#include "platform/win32/system.hpp"
#include "platform/win32/types.hpp"
#include "platform/win32/user32.hpp"
#include "platform/win32/window_backend.hpp"
