// platform/win32: the Win32 operations the display library calls, on Linux; the one header
// display/ includes. Two halves, after the system libraries they stand in for:
//
//   types.hpp                handles, records (MSG, WNDCLASSA, TEXTMETRICA, ...), constants
//   gdi/gdi.hpp              the drawing half: contexts, bitmaps, pens, brushes, fonts,
//                            primitives, blits and text; pure software (+ FreeType/fontconfig)
//   gdi/unicode.hpp          UTF-8 and UTF-16 as the "W" text functions take them
//   user/user32.hpp          the window system: classes, windows, messages, input, cursor
//   user/system.hpp          counter, metrics, window rectangle
//   user/window_backend.hpp  the seam a backend (sdl/, web/) plugs its native windows into
#pragma once

#include "platform/win32/gdi/gdi.hpp"
#include "platform/win32/gdi/unicode.hpp"
#include "platform/win32/types.hpp"
#include "platform/win32/user/system.hpp"
#include "platform/win32/user/user32.hpp"
#include "platform/win32/user/window_backend.hpp"
