// Turning a body's position into a Graph pixel.
#pragma once

#include <cstdint>

#include "runtime/checks.hpp"

namespace tribody {

// Rounds Y, then X, to the nearest pixel (halves to even) and hands the pixel to
// `put(x, y, colour)`. A point whose rounded coordinate does not fit 16 bits cannot be on
// any surface and is skipped; a colour outside 0..65535 is run-time error 201.
template <typename Put>
void Display(double X, double Y, std::int16_t COLOR, Put&& put) {
  std::int16_t y;
  std::int16_t x;
  const bool on_some_surface = rt::TryRoundTo(Y, y) && rt::TryRoundTo(X, x);
  const auto colour = rt::Narrow<std::uint16_t>(COLOR);
  if (on_some_surface) put(x, y, colour);
}

}  // namespace tribody
