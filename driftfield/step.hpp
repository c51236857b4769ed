// One step of the field, GoNext: pair forces on the velocities, then move and replot every
// particle, then recentre and replot every particle. Each plot is preceded by an erase of
// the particle's last plotted pixel, so the particles leave no trails: 4 x 441 Draw calls.
//
// Passes 2 and 3 first compute the step and note the place each Draw call is for; the Draw
// calls are made afterwards, in the very same order. In between, pass 1 may start the next
// step (see KernelPassOne::Anticipate).
#pragma once

#include <array>
#include <cmath>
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
  // With `map_early`, each place is mapped to the window as it is noted, off the Draw calls'
  // path; else at its Draw call, as written (see Moderate).
  explicit StepPixels(bool map_early) : map_early_(map_early) {}

  // Pass 2's places of particle k, before and after its move; then pass 3's.
  void NoteMove(int k, const PT& from, const PT& to) {
    moved_from_[k] = Noted(from);
    moved_to_[k] = Noted(to);
  }
  void NoteRecentred(int k, const PT& to) { recentred_[k] = Noted(to); }

  template <typename Put>
  void HandOn(Put& put) const {
    std::array<Pixel, kParticles> moved;
    for (int k = 0; k < kParticles; ++k) {
      Plot(PixelOfNoted(moved_from_[k]), kBackground, put);
      moved[k] = PixelOfNoted(moved_to_[k]);
      Plot(moved[k], ColourOf(k), put);
    }
    for (int k = 0; k < kParticles; ++k) {
      Plot(moved[k], kBackground, put);
      Plot(PixelOfNoted(recentred_[k]), ColourOf(k), put);
    }
  }

 private:
  WindowPlace Noted(const PT& p) const {
    return map_early_ ? MapToWindow(p.PX, p.PY) : WindowPlace{p.PX, p.PY};
  }
  Pixel PixelOfNoted(WindowPlace place) const {
    return map_early_ ? PixelOf(place) : PixelAt(place.x, place.y);
  }

  // The colour of the k-th particle in row order.
  static std::int16_t ColourOf(int k) {
    return Colour(k / (2 * MAXP + 1) - MAXP, k % (2 * MAXP + 1) - MAXP);
  }

  bool map_early_;
  std::array<WindowPlace, kParticles> moved_from_, moved_to_, recentred_;
};

// Whether every position and velocity is under 1e300 in size (NaN is not): then no place of
// the step comes within 1e307 of overflowing when it is mapped to the window, so mapping
// early cannot move a trap away from its Draw call.
inline bool Moderate(const Grid& field) {
  constexpr double kBound = 1e300;
  bool moderate = true;
  for (int row = 0; row < 2 * MAXP + 1; ++row) {
    const PT* p = field.data()[row].data();
    for (int col = 0; col < 2 * MAXP + 1; ++col) {
      moderate &= __builtin_isless(std::fabs(p[col].PX), kBound) &
                  __builtin_isless(std::fabs(p[col].PY), kBound) &
                  __builtin_isless(std::fabs(p[col].VX), kBound) &
                  __builtin_isless(std::fabs(p[col].VY), kBound);
    }
  }
  return moderate;
}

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
template <typename Put, typename PassOne = ProgramPassOne>
void GoNext(Grid& field, Put&& put, PassOne&& pass_one = ProgramPassOne()) {
  pass_one(field);
  StepPixels pixels(Moderate(field));
  const Sums s = Move(field, pixels);
  Recentre(field, s, pixels);
  if constexpr (requires { pass_one.Anticipate(field); }) pass_one.Anticipate(field);
  pixels.HandOn(put);
}

}  // namespace driftfield
