// Drawing the swarm. The drawing calls go to `screen`, any object with the display library's
// calls as members:
//   Clear()   Circle(x, y, r, colour)   GetFPS()   I2S(n)   DrawTextXY(text, x, y, colour)
//   FreshWin()
// main.cpp forwards them to the library; tests record them.
#pragma once

#include <cstdint>

#include "runtime/checks.hpp"
#include "display/timing.hpp"
#include "swarmfall/simulation.hpp"

namespace swarmfall {

using display::Max;

// A screen coordinate rounded to the nearest pixel and held within 0..hi: a body however far
// away is drawn on the nearest edge.
inline std::int32_t ClampedPixel(double v, double hi) {
  return rt::RoundClamped<std::int32_t>(v, 0, hi);
}

// A disc centred ZM pixels per world length from the middle of the window, radius never
// below one pixel. The bounds are 0 and SZ inclusive.
template <typename Screen>
void DrawObj(TObj O, Screen& screen) {
  const std::int32_t PX = ClampedPixel(ZM * O.P.X + SZ / 2, SZ);
  const std::int32_t PY = ClampedPixel(ZM * O.P.Y + SZ / 2, SZ);
  const std::int32_t PR = Max(rt::RoundTo<std::int32_t>(ZM * O.R), 1);
  screen.Circle(PX, PY, PR, O.C);
}

// One frame: cleared, every body in index order, the frame rate on top, then presented.
template <typename Screen>
void DrawAll(Screen& screen) {
  screen.Clear();
  for (int i = 0; i < MAXP; ++i) DrawObj(PL[i], screen);
  screen.DrawTextXY(screen.I2S(screen.GetFPS()), 0, 0, kWhite);
  screen.FreshWin();
}

}  // namespace swarmfall
