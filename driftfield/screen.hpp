// From a field position to a Graph pixel: 10 pixels per field length, the origin at the
// centre (400, 300) of the 800 x 600 window, y growing downwards.
#pragma once

#include <cstdint>

#include "driftfield/field.hpp"
#include "runtime/checks.hpp"

namespace driftfield {

// Maps (X, Y), rounds to the nearest pixel (halves to even) and hands the pixel to
// `put(x, y, colour)`. A coordinate that does not fit 16 bits, or a colour outside 0..65535,
// is run-time error 201; a pixel outside the window is handed on for the platform to clip.
template <typename Put>
void Draw(double X, double Y, std::int16_t C, Put&& put) {
  constexpr std::int16_t MAX = MAXX;  // the larger window dimension
  constexpr std::int16_t MIN{MAXX + MAXY - MAX};
  const double sx = (X / 12 / MUL + 1) * MIN * 0.5 + (MAX - MAXY) * 0.5;
  const double sy = (Y / 12 / MUL + 1) * MIN * 0.5 + (MAX - MAXX) * 0.5;
  const auto x = rt::RoundTo<std::int16_t>(sx);
  const auto y = rt::RoundTo<std::int16_t>(sy);
  put(x, y, rt::Narrow<std::uint16_t>(C));
}

}  // namespace driftfield
