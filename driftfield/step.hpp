// One step of the field, GoNext: pair forces on the velocities, then move and replot every
// particle, then recentre and replot every particle. Each plot is preceded by an erase of
// the particle's last plotted pixel, so the particles leave no trails: 4 x 441 Draw calls.
//
// Passes 2 and 3 first compute the step and note the place each Draw call is for; the Draw
// calls are made afterwards, in the very same order. In between, pass 1 may start the next
// step (see KernelPassOne::Anticipate).
#pragma once

#include <array>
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

// The Draw calls of passes 2 and 3, in order: for each particle an erase, then a plot in its
// colour.
class StepPixels {
 public:
  // The next call's point: p's place.
  void Note(const PT& p) { places_[count_++] = {p.PX, p.PY}; }

  template <typename Put>
  void HandOn(Put& put) const {
    for (int pass = 0, k = 0; pass < 2; ++pass) {
      for (std::int32_t PIX = -MAXP; PIX <= MAXP; ++PIX) {
        for (std::int32_t PIY = -MAXP; PIY <= MAXP; ++PIY) {
          Draw(places_[k].X, places_[k].Y, kBackground, put);
          ++k;
          Draw(places_[k].X, places_[k].Y, Colour(PIX, PIY), put);
          ++k;
        }
      }
    }
  }

 private:
  struct Place {
    double X, Y;
  };
  std::array<Place, 4 * kParticles> places_;
  int count_ = 0;
};

// Pass 2: each particle erased, moved by its new velocity, replotted, and summed.
inline Sums MoveAndPlot(Grid& field, StepPixels& pixels) {
  Sums s;
  for (std::int32_t PIX = -MAXP; PIX <= MAXP; ++PIX) {
    for (std::int32_t PIY = -MAXP; PIY <= MAXP; ++PIY) {
      PT& p = field[PIX][PIY];
      pixels.Note(p);  // erase
      p.PX = p.PX + p.VX;
      p.PY = p.PY + p.VY;
      pixels.Note(p);  // plot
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
inline void RecentreAndPlot(Grid& field, const Sums& s, StepPixels& pixels) {
  for (std::int32_t PIX = -MAXP; PIX <= MAXP; ++PIX) {
    for (std::int32_t PIY = -MAXP; PIY <= MAXP; ++PIY) {
      PT& p = field[PIX][PIY];
      pixels.Note(p);  // erase
      p.PX = p.PX - s.C.PX / s.CI;
      p.PY = p.PY - s.C.PY / s.CI;
      p.VX = p.VX - s.C.VX / s.CI;
      p.VY = p.VY - s.C.VY / s.CI;
      pixels.Note(p);  // plot
    }
  }
}

// `put(x, y, colour)` receives the pixels (see Draw); `pass_one(field)` is pass 1, by default
// as the program runs it, or ApplyPairForcesPlain for the pair loop as written.
template <typename Put, typename PassOne = const KernelPassOne&>
void GoNext(Grid& field, Put&& put, PassOne&& pass_one = ProgramPassOne()) {
  pass_one(field);
  StepPixels pixels;
  const Sums s = MoveAndPlot(field, pixels);
  RecentreAndPlot(field, s, pixels);
  if constexpr (requires { pass_one.Anticipate(field); }) pass_one.Anticipate(field);
  pixels.HandOn(put);
}

}  // namespace driftfield
