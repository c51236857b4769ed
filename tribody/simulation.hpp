// Three bodies in a plane under inverse-square attraction, one semi-implicit Euler step at
// a time. Positions are window pixels (y downwards), so plotting needs no mapping, only
// rounding: see screen.hpp.
#pragma once

#include <cstdint>

#include "runtime/checked_array.hpp"

namespace tribody {

struct Vector {
  double X = 0;
  double Y = 0;
};

struct Point {
  double M = 0;  // mass
  Vector S;      // position
  Vector V;      // velocity
  Vector A;      // acceleration
};

inline constexpr int N = 3;
inline constexpr double C = 5000;    // attraction constant
inline constexpr double STP = 0.01;  // time step
inline constexpr std::int32_t kSteps = 100'000'000;
inline constexpr std::int16_t kCentreColour = 15;

// The bodies, numbered 1..N; a body's colour is its number plus one.
extern rt::CheckedArray<Point, 1, N> P;

void Init();

// Passes 1 to 3 of a step: accelerations from the current positions, then velocities, then
// positions with the new velocities. AdvancePlain is the plain loop over the bodies; Advance
// gives the very same bits faster (run_kernels.hpp).
void Advance();
void AdvancePlain();

// Mass-weighted mean position of the bodies.
Vector CentreOfMass();

// One whole step as written: advance, then plot bodies 1..N and the centre of mass, in that
// order. `plot(x, y, colour)` receives field positions; see Display in screen.hpp. Run in
// run_kernels.hpp makes many steps the same, faster.
template <typename Plot>
void Step(Plot&& plot) {
  AdvancePlain();
  for (std::int16_t J = 1; J <= N; ++J) plot(P[J].S.X, P[J].S.Y, static_cast<std::int16_t>(J + 1));
  const Vector E = CentreOfMass();
  plot(E.X, E.Y, kCentreColour);
}

}  // namespace tribody
