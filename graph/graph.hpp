/// @file
/// @brief The pixel-plotting Graph platform, as a program sees it.
///
/// @defgroup graph Graph platform
/// @brief One graphics window that a console program plots pixels into.
///
/// | call | what it does |
/// |---|---|
/// | InitGraph(driver, mode, path) | opens the graphics window; returns once it is shown |
/// | PutPixel(x, y, colour) | one pixel of the VGA palette, shown within a display refresh |
/// | CloseGraph() | closes the window, returns when its thread has ended |
/// | GraphResult() | kGrOk, or why the last InitGraph opened no window |
/// | SetWindowTitle(title) | the title (UTF-8) of the open window and of those opened after |
///
/// Two modes: driver kDetect, mode 0 gives a maximised window as large as the screen allows;
/// driver kDriver256, mode kMode800x600 a window with an 800 x 600 surface. The window is
/// titled "Graph window application" unless SetWindowTitle says otherwise, and is served on
/// a thread of its own; the program only plots. The surface starts black, (0, 0) at the
/// top-left; a pixel stays until it is plotted over.
///
/// Colours 0 to 15 are the VGA palette: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
/// 6 brown, 7 light grey, 8 dark grey, 9 light blue, 10 light green, 11 light cyan, 12 light
/// red, 13 light magenta, 14 yellow, 15 white. A colour above 15 uses its low four bits.
///
/// When the mode is not available (screen too small, no display), no window opens and the
/// first PutPixel writes "Error: Not in graphics mode (use InitGraph and test GraphResult
/// afterwards)" on stderr and ends the program with exit code 1, after one line that says
/// why there is no window ("Error: no Graph window: " and the cause, or the display's own
/// line, written when InitGraph met it): test GraphResult() after InitGraph to do better. A run-time error with the window open closes it first.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/export.hpp"
#include "runtime/version.hpp"

namespace graph {
/// @addtogroup graph
/// @{

/// Driver: the largest surface the screen allows (with mode 0).
inline constexpr std::int16_t kDetect = 0;
/// Driver: 256 colours, with the mode kMode800x600.
inline constexpr std::int16_t kDriver256 = 15;
/// Mode of kDriver256: an 800 x 600 surface.
inline constexpr std::int16_t kMode800x600 = 30010;

/// GraphResult: the window is open.
inline constexpr std::int16_t kGrOk = 0;
/// GraphResult: no display could be reached.
inline constexpr std::int16_t kGrNotDetected = -2;
/// GraphResult: no such driver and mode, or a screen too small for the mode.
inline constexpr std::int16_t kGrInvalidMode = -10;
/// GraphResult: the window system would not make the window.
inline constexpr std::int16_t kGrError = -11;

/// Opens the graphics window of driver and mode (kDetect and 0, or kDriver256 and
/// kMode800x600) and returns once it is shown; path is not read. An open window is closed
/// first. On success driver becomes kDriver256 and mode the mode opened (0 for the screen's
/// size); otherwise they stay as they were, no window opens and GraphResult says why.
GRAVITY_GRAPH_API void InitGraph(std::int16_t& driver, std::int16_t& mode, std::string_view path);
/// Sets the pixel (x, y) to VGA colour colour & 15. Off the surface it is dropped; after the
/// user closed the window nothing happens. Without a window (before InitGraph, when it
/// failed, after CloseGraph): the line that says why, then "Error: Not in graphics mode (use
/// InitGraph and test GraphResult afterwards)" on stderr, exit code 1.
GRAVITY_GRAPH_API void PutPixel(std::int16_t x, std::int16_t y, std::uint16_t colour);
/// Closes the window and returns when its thread has ended; nothing without a window, also
/// when the user closed it already.
GRAVITY_GRAPH_API void CloseGraph();
/// kGrOk, or why the last InitGraph opened no window (kGrNotDetected, kGrInvalidMode,
/// kGrError).
GRAVITY_GRAPH_API std::int16_t GraphResult();
/// Sets the title, in UTF-8, of the open window and of the windows opened after.
GRAVITY_GRAPH_API void SetWindowTitle(std::string_view title);

/// @}
}  // namespace graph
