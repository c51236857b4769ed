/*
 * Defines the program's field and seeds it with random positions and velocities.
 */
#include "driftfield/field.hpp"

namespace driftfield {

Grid P;

void InitPoint(Grid& field, rnd::Generator& random) {
  for (std::int32_t PIX = -MAXP; PIX <= MAXP; ++PIX) {
    for (std::int32_t PIY = -MAXP; PIY <= MAXP; ++PIY) {
      PT& p = field[PIX][PIY];
      // A draw of 0.75 becomes 0.5, then 5. Reordering the draws would change the field a seed
      // gives.
      p.PX = (random.NextUniform() * 2 - 1) * kSeedBound;
      p.PY = (random.NextUniform() * 2 - 1) * kSeedBound;
      p.VX = (random.NextUniform() * 2 - 1) * V;
      p.VY = (random.NextUniform() * 2 - 1) * V;
    }
  }
}

}  // namespace driftfield
