/*
 * Computes the bodies' accelerations by copying their fields into aligned columns, running the
 * kernel of the chosen width and copying the results back. The columns are shared static buffers,
 * so calls to Accelerate must not overlap.
 */
#include "swarmfall/lane_pulls.hpp"

#include "swarmfall/pull_kernels.hpp"

namespace swarmfall::lanes {
namespace {

// 256 bodies fill 32 registers of eight, 64 of four or 128 of two, with no remainder.
static_assert(kBodies % 8 == 0, "the kernels take whole registers of bodies");

// Column copies of the bodies: fixed buffers, nothing allocated per sub-step.
alignas(64) double PX[kBodies];
alignas(64) double PY[kBodies];
alignas(64) double M[kBodies];
alignas(64) double R[kBodies];
alignas(64) double AX[kBodies];
alignas(64) double AY[kBodies];

using Kernel = void (*)(const Columns&);

Kernel KernelFor(int lanes) {
  switch (lanes) {
    case 8: return SumPullsAvx512;
    case 4: return SumPullsAvx2;
    default: return SumPullsSse2;
  }
}

}  // namespace

bool CanRun(int lanes) {
  switch (lanes) {
    case 2: return true;
    case 4: return __builtin_cpu_supports("avx2");
    case 8: return __builtin_cpu_supports("avx512f");
    default: return false;
  }
}

int Widest() {
  static const int widest = CanRun(8) ? 8 : CanRun(4) ? 4 : 2;
  return widest;
}

void Accelerate(rt::CheckedArray<TObj, 0, kBodies - 1>& bodies, int lanes) {
  // On a CPU with AVX2 but no AVX-512, 8 becomes 4, and so does an unknown width such as 3.
  if (!CanRun(lanes)) lanes = Widest();
  TObj* body = bodies.data();
  for (int i = 0; i < kBodies; ++i) {
    PX[i] = body[i].P.X;
    PY[i] = body[i].P.Y;
    M[i] = body[i].M;
    R[i] = body[i].R;
  }
  KernelFor(lanes)(Columns{PX, PY, M, R, AX, AY, kBodies});
  for (int i = 0; i < kBodies; ++i) body[i].A = VCT(AX[i], AY[i]);
}

}  // namespace swarmfall::lanes
