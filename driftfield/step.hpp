// One step of the field, GoNext: pair forces on the velocities, then move and replot every
// particle, then recentre and replot every particle. Each plot is preceded by an erase of
// the particle's last plotted pixel, so the particles leave no trails: 4 x 441 Draw calls.
#pragma once

#include <cstdint>

#include "driftfield/field.hpp"
#include "driftfield/pair_forces.hpp"
#include "driftfield/screen.hpp"

namespace driftfield {

// Running sums of pass 2: positions in (PX, PY), velocities in (VX, VY).
struct Sums {
  PT C;
  double CI = 0;  // particles summed
};

// Pass 2: each particle erased, moved by its new velocity, replotted, and summed.
template <typename Put>
Sums MoveAndPlot(Grid& field, Put& put) {
  Sums s;
  for (std::int32_t PIX = -MAXP; PIX <= MAXP; ++PIX) {
    for (std::int32_t PIY = -MAXP; PIY <= MAXP; ++PIY) {
      PT& p = field[PIX][PIY];
      Draw(p.PX, p.PY, kBackground, put);
      p.PX = p.PX + p.VX;
      p.PY = p.PY + p.VY;
      Draw(p.PX, p.PY, Colour(PIX, PIY), put);
      s.C.PX = s.C.PX + p.PX;
      s.C.PY = s.C.PY + p.PY;
      s.C.VX = s.C.VX + p.VX;
      s.C.VY = s.C.VY + p.VY;
      s.CI = s.CI + 1;
    }
  }
  return s;
}

// Pass 3: each particle erased, shifted by the mean position and motion, replotted.
template <typename Put>
void RecentreAndPlot(Grid& field, const Sums& s, Put& put) {
  for (std::int32_t PIX = -MAXP; PIX <= MAXP; ++PIX) {
    for (std::int32_t PIY = -MAXP; PIY <= MAXP; ++PIY) {
      PT& p = field[PIX][PIY];
      Draw(p.PX, p.PY, kBackground, put);
      p.PX = p.PX - s.C.PX / s.CI;
      p.PY = p.PY - s.C.PY / s.CI;
      p.VX = p.VX - s.C.VX / s.CI;
      p.VY = p.VY - s.C.VY / s.CI;
      Draw(p.PX, p.PY, Colour(PIX, PIY), put);
    }
  }
}

// `put(x, y, colour)` receives the pixels (see Draw); `pair_forces(field)` is pass 1, by
// default as the program runs it, or ApplyPairForcesPlain for the pair loop as written.
template <typename Put, typename PairForces = void (&)(Grid&)>
void GoNext(Grid& field, Put&& put, PairForces&& pair_forces = ApplyPairForces) {
  pair_forces(field);
  const Sums s = MoveAndPlot(field, put);
  RecentreAndPlot(field, s, put);
}

}  // namespace driftfield
