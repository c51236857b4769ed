#include "swarmfall/pulls.hpp"

#include <array>

#include "swarmfall/pull_kernels.hpp"

namespace swarmfall {
namespace {

static_assert(kPulledBodies % 8 == 0, "the kernels take whole registers of bodies");

constexpr std::array<simd::KernelForm<PullKernel>, 4> kPullForms{{
    {"AVX-512", 8, simd::InstructionSet::kAvx512, SumPullsAvx512},
    {"AVX2", 4, simd::InstructionSet::kAvx2, SumPullsAvx2},
    {"SSE2", 2, simd::InstructionSet::kSse2, SumPullsSse2},
    {"SIMD128", 2, simd::InstructionSet::kSimd128, SumPullsSimd128},
}};

// Column copies of the bodies: fixed buffers, nothing allocated per sub-step.
alignas(64) double PX[kPulledBodies];
alignas(64) double PY[kPulledBodies];
alignas(64) double M[kPulledBodies];
alignas(64) double R[kPulledBodies];
alignas(64) double AX[kPulledBodies];
alignas(64) double AY[kPulledBodies];

}  // namespace

std::span<const simd::KernelForm<PullKernel>> SupportedPullForms() {
  return simd::Supported<kPullForms>();
}

void AccelerateInLanes(rt::CheckedArray<TObj, 0, kPulledBodies - 1>& bodies, PullKernel* kernel) {
  if (kernel == nullptr) kernel = simd::Widest<kPullForms>();
  TObj* body = bodies.data();
  for (int i = 0; i < kPulledBodies; ++i) {
    PX[i] = body[i].P.X;
    PY[i] = body[i].P.Y;
    M[i] = body[i].M;
    R[i] = body[i].R;
  }
  kernel(Columns{PX, PY, M, R, AX, AY, kPulledBodies});
  for (int i = 0; i < kPulledBodies; ++i) body[i].A = VCT(AX[i], AY[i]);
}

}  // namespace swarmfall
