/*
 * Computes the swarm's accelerations with kernels that read plain columns of doubles.
 * AccelerateInLanes copies positions, masses and radii out of the bodies, runs the given kernel or
 * else the reviewed form, and writes the sums back as each A. The column buffers are shared by all
 * calls, so two calls must not overlap.
 */
#include "swarmfall/pulls.hpp"

#include <array>
#include <cmath>

#include "swarmfall/pull_kernels.hpp"

namespace swarmfall {
namespace {

static_assert(kPulledBodies % 8 == 0, "the kernels take whole registers of bodies");

constexpr std::array<simd::KernelForm<PullKernel>, 6> kPullForms{{
    {"AVX-512", 8, simd::InstructionSet::kAvx512, SumPullsAvx512},
    {"AVX2", 4, simd::InstructionSet::kAvx2, SumPullsAvx2},
    {"SSE2", 2, simd::InstructionSet::kSse2, SumPullsSse2},
    {"SIMD128", 2, simd::InstructionSet::kSimd128, SumPullsSimd128},
    {"NEON", 2, simd::InstructionSet::kNeon, SumPullsNeon},
    {"plain", 1, simd::InstructionSet::kPlain, SumPullsPlain},
}};

// The planner's slice: the pulls on the bodies as they are (the kernels only read them).
void Trial(const simd::KernelForm<PullKernel>& form, void* columns) {
  form.function(*static_cast<const Columns*>(columns));
}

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

void SumPullsPlain(const Columns& c) {
  for (int i = 0; i < c.n; ++i) {
    double ax = 0;
    double ay = 0;
    for (int j = 0; j < c.n; ++j) {
      const double dx = c.PX[j] - c.PX[i];
      const double dy = c.PY[j] - c.PY[i];
      const double length = std::sqrt(dx * dx + dy * dy);
      // Skips body i itself and a body at the same position, where dx / length would be 0/0. The
      // negated test skips a NaN length too, as the lanes' mask does.
      if (!(length > 0)) continue;
      const double reach = c.R[j] + c.R[i];
      // Two bodies of radius 1 and mass 1 at distance 1 have reach 2, so d is 2 and the pull is
      // 1/4, not 1.
      const double d = length > reach ? length : reach;
      ax = ax + (dx / length * c.M[j]) / (d * d);
      ay = ay + (dy / length * c.M[j]) / (d * d);
    }
    c.AX[i] = ax;
    c.AY[i] = ay;
  }
}

const simd::Choice<PullKernel>& PullChoice(const Columns& columns) {
  // The cast only fits the planner's untyped parameter; Trial turns it back into const Columns.
  return simd::Chosen<kPullForms>(Trial, const_cast<Columns*>(&columns), simd::kReviewedPlanBudget);
}

namespace {

simd::ReviewedForm<kPullForms>& Reviewed(const Columns& columns) {
  return simd::ReviewedForm<kPullForms>::Get(Trial, const_cast<Columns*>(&columns));
}

}  // namespace

const simd::KernelForm<PullKernel>& PullFormInUse() { return Reviewed({}).Current(); }

void AccelerateInLanes(rt::CheckedArray<TObj, 0, kPulledBodies - 1>& bodies, PullKernel* kernel) {
  TObj* body = bodies.data();
  for (int i = 0; i < kPulledBodies; ++i) {
    PX[i] = body[i].P.X;
    PY[i] = body[i].P.Y;
    M[i] = body[i].M;
    R[i] = body[i].R;
  }
  const Columns columns{PX, PY, M, R, AX, AY, kPulledBodies};
  if (kernel != nullptr) {
    kernel(columns);
  } else {
    Reviewed(columns).Turn([&](const auto& form) { form.function(columns); });
  }
  for (int i = 0; i < kPulledBodies; ++i) body[i].A = VCT(AX[i], AY[i]);
}

}  // namespace swarmfall
