// The swarm: MAXP bodies of mass 1 and radius 1 that start on a 16 by 16 lattice with random
// velocities and attract one another under an inverse-square law in which the distance of two
// bodies is never taken as less than the sum of their radii. No window: see screen.hpp for the
// drawing and program.hpp for the frame loop.
#pragma once

#include <cstdint>

#include "runtime/checked_array.hpp"
#include "swarmfall/pull_kernels.hpp"
#include "swarmfall/vector.hpp"

namespace swarmfall {

inline constexpr int MAXP = 256;  // bodies
inline constexpr int SZ = 640;    // window width and height, and the largest drawn coordinate

// Settings: read, never changed by the program.
extern std::uint32_t STEP;  // sub-steps per frame
extern double BASE;         // time step of one sub-step
extern double ZM;           // zoom: pixels per world length

extern rt::CheckedArray<TObj, 0, MAXP - 1> PL;  // the bodies
extern Vector DV;                               // position difference of the pair in hand
extern double D;                                // effective distance of that pair

// Fills PL: body i on lattice point (i div 16 - 8, i mod 16 - 8), white, mass 1, radius 1,
// velocity (u1, u2) from two uniform draws in [0, 1). The first form seeds as programs do
// (GRAVITY_SEED, else the clock: program_support/random/seed.hpp).
void InitPl();
void InitPl(std::uint64_t seed);

// One sub-step as the formulas read, pair by pair: the reference for the fast form.
void SubStepReference();

// One sub-step with the pulls on several bodies summed side by side in SIMD lanes, in the
// reference's order and operations: the same bits. Uses the widest lanes the CPU has.
void SubStep();

// One sub-step with a given pull kernel (pull_kernels.hpp), for tests and benchmarks.
void SubStepWith(PullKernel* kernel);

// A frame's worth of simulation: STEP sub-steps (the fast form). A STEP that does not fit a
// signed 32-bit count is run-time error 201.
void RunSubSteps();

}  // namespace swarmfall
