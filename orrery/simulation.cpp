/*
 * Holds the bodies' state and the plain sub-step that the lane-wise kernels match bit for bit; a
 * frame's work goes through SubSteps.
 */
#include "orrery/simulation.hpp"

#include "orrery/sub_step_kernels.hpp"
#include "runtime/checks.hpp"

namespace orrery {

std::uint32_t STEP = 1000;
double BASE = 20.0;

rt::CheckedArray<TObj, -1, 4> OBJA;
Vector D;

void SetBodies() {
  OBJA[1] = OBJ(VCT(1, 0, 0), VCT(0, 0.2, 0), 1, kRed);
  OBJA[2] = OBJ(VCT(-1, 0, 0), VCT(0, -0.2, 0), 1, kGreen);
  OBJA[0] = OBJ(VCT(10, 0, 0), VCT(0, 0.5, 0), 0.01, kWhite);
  OBJA[-1] = OBJ(VCT(-10, 0, 0), VCT(0, -0.5, 0), 0.01, kYellow);
}

void SubStep() {
  for (int i = -1; i <= 4; ++i) {
    OBJA[i].A = VCT(0, 0, 0);
    for (int j = -1; j <= 4; ++j) {
      D = OBJA[j].P - OBJA[i].P;
      // Skips the body itself and coincident pairs, such as 3 and 4 at the start, which would
      // divide zero by zero.
      if (ABS(D) > 0.00001) OBJA[i].A = OBJA[i].A + (DIR(D) * OBJA[j].M) / (ABS(D) * ABS(D));
    }
  }
  // STEP is a count; the time step is applied as a multiplication then a division.
  const double steps = STEP;
  for (int i = -1; i <= 4; ++i) {
    OBJA[i].V = OBJA[i].V + (OBJA[i].A * BASE) / steps;
    // Moves by the velocity just updated, so swapping these two lines would change the orbits.
    OBJA[i].P = OBJA[i].P + (OBJA[i].V * BASE) / steps;
  }
}

void RunSubSteps() {
  SubSteps(rt::Narrow<std::int32_t>(STEP));
  rt::CheckFpFlags();
}

}  // namespace orrery
