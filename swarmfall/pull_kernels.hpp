// The swarm's pull kernels: each lane sums the pulls on one body, with the same operations in
// the same order as the pair-by-pair pass (simulation.cpp), so every acceleration has the
// same bits. One form per instruction set, each in a file compiled for that set only; the
// columns hold n bodies (n a multiple of 8), every array 64-byte aligned.
#pragma once

#include <span>

#include "platform/simd/kernel_table.hpp"

namespace swarmfall {

struct Columns {
  const double* PX;
  const double* PY;
  const double* M;
  const double* R;
  double* AX;
  double* AY;
  int n;
};

using PullKernel = void(const Columns&);

SIMD_X86_FORM PullKernel SumPullsSse2;    // 2 bodies per register
SIMD_WEB_FORM PullKernel SumPullsSimd128;  // 2 bodies per register, in the browser
SIMD_NEON_FORM PullKernel SumPullsNeon;  // 2 bodies per register, on ARM64
SIMD_X86_FORM PullKernel SumPullsAvx2;    // 4
SIMD_X86_FORM PullKernel SumPullsAvx512;  // 8
PullKernel SumPullsPlain;   // one body at a time: the plain twin

// The form planned at the first call on `columns` (the bodies as they are), the one the
// program starts with; later calls return that plan.
const simd::Choice<PullKernel>& PullChoice(const Columns& columns);
// The form the program's sub-steps take now: PullChoice's at first, then as reviewed while
// the program runs. Valid once a sub-step has run.
const simd::KernelForm<PullKernel>& PullFormInUse();

// The forms this CPU runs, widest first.
std::span<const simd::KernelForm<PullKernel>> SupportedPullForms();

}  // namespace swarmfall
