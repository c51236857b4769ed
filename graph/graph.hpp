// The pixel-plotting Graph platform, as a program sees it.
//
//   InitGraph(driver, mode, path)  opens the graphics window; returns once it is shown.
//       driver 0 (detect), mode 0:  a maximised window as large as the screen allows
//       driver 15, mode 30010:      a window with an 800 x 600 surface
//     When the mode is not available (screen too small, no display), no window opens and
//     the first PutPixel reports "Error: Not in graphics mode ..." and exits with code 1.
//   PutPixel(x, y, colour)         one pixel of the 16-colour VGA palette, visible within one
//                                  display refresh; outside the surface: dropped; after the
//                                  user closed the window: nothing happens
//   CloseGraph()                   closes the window, returns when its thread has ended
//   GraphResult()                  kGrOk, or why the last InitGraph opened no window
//   SetWindowTitle(title)          the title (UTF-8) of the open window and of the windows
//                                  opened after; "Graph window application" until then
//
// The window is served on a thread of its own. Colours above 15 use their low four bits.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/export.hpp"
#include "runtime/version.hpp"

namespace graph {

inline constexpr std::int16_t kDetect = 0;
inline constexpr std::int16_t kDriver256 = 15;
inline constexpr std::int16_t kMode800x600 = 30010;

inline constexpr std::int16_t kGrOk = 0;
inline constexpr std::int16_t kGrNotDetected = -2;
inline constexpr std::int16_t kGrInvalidMode = -10;
inline constexpr std::int16_t kGrError = -11;

GRAVITY_GRAPH_API void InitGraph(std::int16_t& driver, std::int16_t& mode, std::string_view path);
GRAVITY_GRAPH_API void PutPixel(std::int16_t x, std::int16_t y, std::uint16_t colour);
GRAVITY_GRAPH_API void CloseGraph();
GRAVITY_GRAPH_API std::int16_t GraphResult();
GRAVITY_GRAPH_API void SetWindowTitle(std::string_view title);

}  // namespace graph
