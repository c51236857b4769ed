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
// colour. Pass 3 erases each particle where pass 2 plotted it, a place already mapped.
class StepPixels {
 public:
  // Pass 2's places of particle k, before and after its move; then pass 3's.
  void NoteMove(int k, const PT& from, const PT& to) {
    moved_from_[k] = {from.PX, from.PY};
    moved_to_[k] = {to.PX, to.PY};
  }
  void NoteRecentred(int k, const PT& to) { recentred_[k] = {to.PX, to.PY}; }

  template <typename Put>
  void HandOn(Put& put) const {
    std::array<Pixel, kParticles> moved;
    for (int k = 0; k < kParticles; ++k) {
      Draw(moved_from_[k].X, moved_from_[k].Y, kBackground, put);
      moved[k] = PixelAt(moved_to_[k].X, moved_to_[k].Y);
      Plot(moved[k], ColourOf(k), put);
    }
    for (int k = 0; k < kParticles; ++k) {
      Plot(moved[k], kBackground, put);
      Draw(recentred_[k].X, recentred_[k].Y, ColourOf(k), put);
    }
  }

 private:
  struct Place {
    double X, Y;
  };
  // The colour of the k-th particle in row order.
  static std::int16_t ColourOf(int k) {
    return Colour(k / (2 * MAXP + 1) - MAXP, k % (2 * MAXP + 1) - MAXP);
  }

  std::array<Place, kParticles> moved_from_, moved_to_, recentred_;
};

// Pass 2: each particle moved by its new velocity (its erase and plot noted) and summed.
inline Sums Move(Grid& field, StepPixels& pixels) {
  Sums s;
  int k = 0;
  for (std::int32_t PIX = -MAXP; PIX <= MAXP; ++PIX) {
    for (std::int32_t PIY = -MAXP; PIY <= MAXP; ++PIY) {
      PT& p = field[PIX][PIY];
      const PT from = p;
      p.PX = p.PX + p.VX;
      p.PY = p.PY + p.VY;
      pixels.NoteMove(k++, from, p);
      s.C.PX = s.C.PX + p.PX;
      s.C.PY = s.C.PY + p.PY;
      s.C.VX = s.C.VX + p.VX;
      s.C.VY = s.C.VY + p.VY;
      s.CI = s.CI + 1;
    }
  }
  return s;
}

// Pass 3: each particle shifted by the mean position and motion (its plot noted).
inline void Recentre(Grid& field, const Sums& s, StepPixels& pixels) {
  int k = 0;
  for (std::int32_t PIX = -MAXP; PIX <= MAXP; ++PIX) {
    for (std::int32_t PIY = -MAXP; PIY <= MAXP; ++PIY) {
      PT& p = field[PIX][PIY];
      p.PX = p.PX - s.C.PX / s.CI;
      p.PY = p.PY - s.C.PY / s.CI;
      p.VX = p.VX - s.C.VX / s.CI;
      p.VY = p.VY - s.C.VY / s.CI;
      pixels.NoteRecentred(k++, p);
    }
  }
}

// `put(x, y, colour)` receives the pixels (see Draw); `pass_one(field)` is pass 1, by default
// as the program runs it, or ApplyPairForcesPlain for the pair loop as written.
template <typename Put, typename PassOne = const KernelPassOne&>
void GoNext(Grid& field, Put&& put, PassOne&& pass_one = ProgramPassOne()) {
  pass_one(field);
  StepPixels pixels;
  const Sums s = Move(field, pixels);
  Recentre(field, s, pixels);
  if constexpr (requires { pass_one.Anticipate(field); }) pass_one.Anticipate(field);
  pixels.HandOn(put);
}

}  // namespace driftfield
