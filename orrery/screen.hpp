// Plotting the orrery. The drawing calls go to `screen`, any object with the display
// library's calls as members:
//   SetPixel(x, y, colour)   GetFPS()   I2S(n)   DrawTextXY(text, x, y, colour)   FreshWin()
// main.cpp forwards them to the library; tests record them.
#pragma once

#include <cstdint>

#include "orrery/simulation.hpp"
#include "runtime/checks.hpp"

namespace orrery {

inline constexpr double kPixelsPerUnit = 20;

// A screen coordinate rounded to the nearest pixel and held within 0..hi: a body however far
// away is plotted on the nearest edge.
inline std::int32_t ClampedPixel(double v, double hi) {
  return rt::RoundClamped<std::int32_t>(v, 0, hi);
}

// One pixel for the body, looking along Z at the X-Y plane, the origin in the middle of the
// window. The bounds are 0 and SZ inclusive.
template <typename Screen>
void DrawObj(TObj O, Screen& screen) {
  const std::int32_t PX = ClampedPixel(O.P.X * kPixelsPerUnit + SZ / 2, SZ);
  const std::int32_t PY = ClampedPixel(O.P.Y * kPixelsPerUnit + SZ / 2, SZ);
  screen.SetPixel(PX, PY, O.C);
}

// One frame over the previous ones (never cleared): every body in index order, the frame
// rate, then presented.
template <typename Screen>
void DrawAll(Screen& screen) {
  for (int i = -1; i <= 4; ++i) DrawObj(OBJA[i], screen);
  screen.DrawTextXY(screen.I2S(screen.GetFPS()), 0, 0, kWhite);
  screen.FreshWin();
}

}  // namespace orrery
