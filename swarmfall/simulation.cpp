/*
 * Keeps the bodies in the global PL and advances them in sub-steps: first every acceleration from
 * the current positions, then the moves. InitPl must fill PL beforehand. RunSubSteps uses the lane
 * kernels, SubStepReference the pair loop here.
 */
#include "swarmfall/simulation.hpp"

#include "display/timing.hpp"
#include "program_support/random/random.hpp"
#include "program_support/random/seed.hpp"
#include "runtime/checks.hpp"
#include "swarmfall/pulls.hpp"

namespace swarmfall {

static_assert(MAXP == kPulledBodies);

using display::Max;

std::uint32_t STEP = 1;
double BASE = 0.1;
double ZM = 10.0;

rt::CheckedArray<TObj, 0, MAXP - 1> PL;
Vector DV;
double D = 0;

void InitPl() { InitPl(rnd::ProgramSeed()); }

void InitPl(std::uint64_t seed) {
  rnd::Generator generator(seed);
  for (int i = 0; i < MAXP; ++i) {
    // Two separate statements fix the order of the draws; as arguments of one call their order
    // would be unspecified.
    const double u1 = generator.NextUniform();
    const double u2 = generator.NextUniform();
    PL[i] = OBJ(VCT(i / 16 - 8, i % 16 - 8), VCT(u1, u2), 1, 1);
  }
}

namespace {

void Accelerate() {
  for (int i = 0; i < MAXP; ++i) {
    PL[i].A = VCT(0, 0);
    for (int j = 0; j < MAXP; ++j) {
      if (j == i) continue;
      DV = PL[j].P - PL[i].P;
      if (ABS(DV) > 0) {
        D = Max(ABS(DV), PL[j].R + PL[i].R);
        PL[i].A = PL[i].A + (DIR(DV) * PL[j].M) / (D * D);
      }
    }
  }
}

// Semi-implicit Euler: the new velocity moves the body.
void Integrate() {
  // Runs after all accelerations are set, since the pulls read P. With BASE 0.1, V 0.5 and A 1
  // give V 0.6 and a move of 0.06.
  for (int i = 0; i < MAXP; ++i) {
    PL[i].V = PL[i].V + PL[i].A * BASE;
    PL[i].P = PL[i].P + PL[i].V * BASE;
  }
}

}  // namespace

void SubStepReference() {
  Accelerate();
  Integrate();
}

void SubStepWith(PullKernel* kernel) {
  AccelerateInLanes(PL, kernel);
  Integrate();
}

void SubStep() { SubStepWith(nullptr); }

void RunSubSteps() {
  const auto steps = rt::Narrow<std::int32_t>(STEP);
  for (std::int32_t I = 1; I <= steps; ++I) SubStep();
  rt::CheckFpFlags();
}

}  // namespace swarmfall
