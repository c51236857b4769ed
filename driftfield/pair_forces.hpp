// Pass 1 of a step: every pair of particles more than MINR apart pull each other's velocity
// by R x G / D / D, R the separation and D the distance; positions stay untouched.
//
// ApplyPairForcesPlain is the pair loop as written, one pair after another in row order.
// The kernels give the very same bits faster. Particle k receives its terms in ascending order
// of its partner m (first the pairs where k comes second, then those where it comes first),
// and negating a rounded product or quotient is exact, so each particle's sum can be formed on
// its own; the kernels compute every pair once in square tiles of SIMD lanes and add the terms
// to both particles of the pair in that same order.
#pragma once

#include <span>

#include "driftfield/field.hpp"

namespace driftfield {

void ApplyPairForcesPlain(Grid& field);

struct PairKernel {
  const char* name;
  int lanes;  // doubles per SIMD register
  void (*apply)(Grid& field);
};

// The kernels this CPU can run, widest first; the last one (SSE2) runs on any x86-64.
std::span<const PairKernel> SupportedPairKernels();

// Pass 1 with the widest supported kernel.
void ApplyPairForces(Grid& field);

}  // namespace driftfield
