// From a field position to a Graph pixel: 10 pixels per field length, the origin at the
// centre (400, 300) of the 800 x 600 window, y growing downwards.
#pragma once

#include <cstdint>

#include "driftfield/field.hpp"
#include "runtime/checks.hpp"

namespace driftfield {

struct Pixel {
  std::int16_t x, y;
};

// Maps (X, Y) to the window, before rounding.
struct WindowPlace {
  double x, y;
};

inline WindowPlace MapToWindow(double X, double Y) {
  constexpr std::int16_t MAX = MAXX;  // the larger window dimension
  constexpr std::int16_t MIN{MAXX + MAXY - MAX};
  return {(X / 12 / MUL + 1) * MIN * 0.5 + (MAX - MAXY) * 0.5,
          (Y / 12 / MUL + 1) * MIN * 0.5 + (MAX - MAXX) * 0.5};
}

// Rounds a window place to the nearest pixel (halves to even). A coordinate that does not
// fit 16 bits is run-time error 201; a pixel outside the window is left for the platform to
// clip. An infinite or NaN coordinate is the error of the raised flag that made it (where the
// CPU cannot trap, the mapping's overflow is only seen here), else 207.
inline Pixel PixelOf(WindowPlace place) {
  Pixel pixel;
  if (!rt::TryRoundTo(place.x, pixel.x) || !rt::TryRoundTo(place.y, pixel.y)) [[unlikely]]
    rt::RunError(rt::IsFinite(place.x) && rt::IsFinite(place.y)
                     ? rt::kRangeCheck
                     : rt::RaisedFpError(rt::kInvalidOperation));
  return pixel;
}

inline Pixel PixelAt(double X, double Y) { return PixelOf(MapToWindow(X, Y)); }

// Hands `pixel` to `put(x, y, colour)`; a colour outside 0..65535 is error 201.
template <typename Put>
void Plot(Pixel pixel, std::int16_t C, Put&& put) {
  put(pixel.x, pixel.y, rt::Narrow<std::uint16_t>(C));
}

// Plots the pixel of (X, Y).
template <typename Put>
void Draw(double X, double Y, std::int16_t C, Put&& put) {
  Plot(PixelAt(X, Y), C, put);
}

}  // namespace driftfield
