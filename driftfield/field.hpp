// The particle field: 441 particles of mass 1 on a 21 x 21 grid of records, seeded at random
// in a small square around the origin. The grid indices only name a particle: they fix its
// place in every loop over the field and its colour, not its position.
#pragma once

#include <cstdint>

#include "program_support/random/random.hpp"
#include "runtime/checked_array.hpp"

namespace driftfield {

struct PT {
  double PX = 0;  // position, field lengths (10 pixels each on screen)
  double PY = 0;
  double VX = 0;  // velocity, field lengths per step
  double VY = 0;
};

inline constexpr std::int32_t MAXP = 10;  // grid indices run -MAXP..MAXP
inline constexpr double G = 0.0002;       // attraction coefficient
inline constexpr double V = 0.02;         // bound of each initial velocity component
inline constexpr double MINR = 1;         // pairs this close or closer exert no force
inline constexpr std::int16_t MAXX = 800;  // window size in pixels
inline constexpr std::int16_t MAXY = 600;
inline constexpr double MUL = 2.5;        // divisor of the screen mapping
inline constexpr double kSeedBound = 10;  // initial positions lie in -10..10

inline constexpr std::int16_t kBackground = 0;
inline constexpr std::int16_t kLightBlue = 9;
inline constexpr std::int16_t kLightRed = 12;

// P[PIX][PIY], both indices checked against -MAXP..MAXP.
using Grid = rt::CheckedArray<rt::CheckedArray<PT, -MAXP, MAXP>, -MAXP, MAXP>;
inline constexpr int kParticles = (2 * MAXP + 1) * (2 * MAXP + 1);

// The program's field.
extern Grid P;

// Light red when PIX + PIY is odd, light blue when it is even: a checkerboard over the grid.
constexpr std::int16_t Colour(std::int32_t PIX, std::int32_t PIY) {
  return (PIX + PIY) % 2 != 0 ? kLightRed : kLightBlue;
}

// Fills every record from `random`, four draws per particle (PX, PY, VX, VY) in row order.
void InitPoint(Grid& field, rnd::Generator& random);

}  // namespace driftfield
