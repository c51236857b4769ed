// The orrery's frame of 1000 sub-steps through its vector types, against a plain scalar loop
// over arrays doing the same arithmetic in the same order.
#include <bit>
#include <cmath>
#include <cstdint>

#include <benchmark/benchmark.h>

#include "orrery/simulation.hpp"

namespace {

constexpr int kBodies = 6;

// One array per component, with the same index for the same body throughout. AX, AY and AZ only
// carry results from the first pass of PlainSubStep to its second.
struct Columns {
  double PX[kBodies], PY[kBodies], PZ[kBodies];
  double VX[kBodies], VY[kBodies], VZ[kBodies];
  double AX[kBodies], AY[kBodies], AZ[kBodies];
  double M[kBodies];
};

Columns FromBodies() {
  Columns c{};
  for (int k = 0; k < kBodies; ++k) {
    // The program's table starts at -1: column 0 takes OBJA[-1] and column 5 takes OBJA[4].
    const orrery::TObj& o = orrery::OBJA[k - 1];
    c.PX[k] = o.P.X, c.PY[k] = o.P.Y, c.PZ[k] = o.P.Z;
    c.VX[k] = o.V.X, c.VY[k] = o.V.Y, c.VZ[k] = o.V.Z;
    c.M[k] = o.M;
  }
  return c;
}

// Finds all accelerations before moving any body; in a single pass, later bodies would feel the
// new places of earlier ones. The grouping of each expression matters too, because SameFrames
// compares bits and another order could round differently.
void PlainSubStep(Columns& c, double base, double steps) {
  for (int i = 0; i < kBodies; ++i) {
    double ax = 0, ay = 0, az = 0;
    for (int j = 0; j < kBodies; ++j) {
      const double dx = c.PX[j] - c.PX[i];
      const double dy = c.PY[j] - c.PY[i];
      const double dz = c.PZ[j] - c.PZ[i];
      const double length = std::sqrt((dx * dx + dy * dy) + dz * dz);
      // Skips the body itself, at distance 0, which would divide by zero, and any pair closer than
      // this.
      if (length > 0.00001) {
        const double square = length * length;
        // Direction times mass over squared distance: dx = 2, dy = dz = 0 and M = 8 give (2 / 2 *
        // 8) / 4 = 2.
        ax = ax + (dx / length * c.M[j]) / square;
        ay = ay + (dy / length * c.M[j]) / square;
        az = az + (dz / length * c.M[j]) / square;
      }
    }
    c.AX[i] = ax, c.AY[i] = ay, c.AZ[i] = az;
  }
  for (int i = 0; i < kBodies; ++i) {
    c.VX[i] = c.VX[i] + (c.AX[i] * base) / steps;
    c.VY[i] = c.VY[i] + (c.AY[i] * base) / steps;
    c.VZ[i] = c.VZ[i] + (c.AZ[i] * base) / steps;
    // Uses the velocity just updated above, so the two groups of lines cannot be swapped.
    c.PX[i] = c.PX[i] + (c.VX[i] * base) / steps;
    c.PY[i] = c.PY[i] + (c.VY[i] * base) / steps;
    c.PZ[i] = c.PZ[i] + (c.VZ[i] * base) / steps;
  }
}

void PlainFrame(Columns& c) {
  for (std::uint32_t s = 0; s < orrery::STEP; ++s) PlainSubStep(c, orrery::BASE, orrery::STEP);
}

void StartBodies() {
  orrery::OBJA = {};
  orrery::SetBodies();
}

// Both loops must compute the same thing, or the comparison means nothing.
bool SameFrames() {
  StartBodies();
  Columns c = FromBodies();
  for (int f = 0; f < 3; ++f) {
    orrery::RunSubSteps();
    PlainFrame(c);
  }
  const Columns program = FromBodies();
  for (int k = 0; k < kBodies; ++k) {
    // Bits are stricter than ==: 0.0 and -0.0 count as different.
    if (std::bit_cast<std::uint64_t>(program.PX[k]) != std::bit_cast<std::uint64_t>(c.PX[k]) ||
        std::bit_cast<std::uint64_t>(program.VY[k]) != std::bit_cast<std::uint64_t>(c.VY[k]))
      return false;
  }
  return true;
}

void BM_OrreryFrame(benchmark::State& state) {
  if (!SameFrames()) {
    state.SkipWithError("the plain loop does not match the program's sub-step");
    return;
  }
  // SameFrames has moved the bodies on by three frames, so they are set up afresh before timing.
  StartBodies();
  for (auto _ : state) orrery::RunSubSteps();
  benchmark::DoNotOptimize(orrery::OBJA[0].P.X);
  state.SetItemsProcessed(state.iterations() * orrery::STEP);
}
BENCHMARK(BM_OrreryFrame)->Unit(benchmark::kMicrosecond);

void BM_OrreryPlainLoopFrame(benchmark::State& state) {
  StartBodies();
  Columns c = FromBodies();
  for (auto _ : state) {
    PlainFrame(c);
    benchmark::DoNotOptimize(c);
  }
  state.SetItemsProcessed(state.iterations() * orrery::STEP);
}
BENCHMARK(BM_OrreryPlainLoopFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
