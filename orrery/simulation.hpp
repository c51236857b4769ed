// The orrery: six bodies in space under plain inverse-square attraction. Two of mass 1 circle
// each other near the origin, two of mass 0.01 ten times farther out, and two massless ones
// (indices 3 and 4) start at rest at the origin. No window: see screen.hpp for the plotting
// and program.hpp for the frame loop.
#pragma once

#include <cstdint>

#include "orrery/vector.hpp"
#include "runtime/checked_array.hpp"

namespace orrery {

inline constexpr int SZ = 800;  // window width and height, and the largest plotted coordinate

// Settings: read, never changed by the program.
extern std::uint32_t STEP;  // sub-steps per frame
extern double BASE;         // simulated time per frame

extern rt::CheckedArray<TObj, -1, 4> OBJA;  // the bodies
extern Vector D;                            // position difference of the pair in hand

inline constexpr std::uint32_t kYellow = 0xFFFF;
inline constexpr std::uint32_t kWhite = 0xFFFFFF;
inline constexpr std::uint32_t kRed = 0xFF;
inline constexpr std::uint32_t kGreen = 0x8000;

// Sets bodies 1, 2, 0 and -1; 3 and 4 keep whatever they hold (all zero in the program).
void SetBodies();

// One sub-step of BASE / STEP: all accelerations, then velocities, then positions.
void SubStep();

// A frame's worth of simulation: STEP sub-steps, with the very bits of SubStep but faster
// (sub_step_kernels.hpp). A STEP that does not fit a signed 32-bit count is run-time error
// 201.
void RunSubSteps();

}  // namespace orrery
