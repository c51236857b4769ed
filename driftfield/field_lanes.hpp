// The field as separate arrays of positions and velocities in row order (particle n is
// P[n / 21 - 10][n % 21 - 10]), padded with zeros to a whole number of 8-double registers:
// the layout the SIMD pair kernels work on.
#pragma once

#include "driftfield/field.hpp"

namespace driftfield {

struct FieldLanes {
  static constexpr int kPadded = (kParticles + 7) / 8 * 8;
  alignas(64) double px[kPadded] = {};
  alignas(64) double py[kPadded] = {};
  alignas(64) double vx[kPadded] = {};
  alignas(64) double vy[kPadded] = {};
};

}  // namespace driftfield
