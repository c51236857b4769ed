/*
 * Picks the kernel form that advances the bodies. Trial lets the planner try a form on the live
 * state, then undoes it. SubSteps does the real work through the one reviewed form that
 * SubStepFormInUse reports.
 */
#include <array>

#include "orrery/simulation.hpp"
#include "orrery/sub_step_kernels.hpp"

namespace orrery {
namespace {

constexpr std::array<simd::KernelForm<SubStepKernel>, 6> kSubStepForms{{
    {"AVX-512", 8, simd::InstructionSet::kAvx512, SubStepsAvx512},
    {"AVX", 4, simd::InstructionSet::kAvx, SubStepsAvx},
    {"SSE2", 2, simd::InstructionSet::kSse2, SubStepsSse2},
    {"SIMD128", 2, simd::InstructionSet::kSimd128, SubStepsSimd128},
    {"NEON", 2, simd::InstructionSet::kNeon, SubStepsNeon},
    {"plain", 1, simd::InstructionSet::kPlain, SubStepsPlain},
}};

// The planner's slice: the next sub-steps from the bodies as they are, which are put back.
constexpr std::int32_t kTrialSubSteps = 200;

void Trial(const simd::KernelForm<SubStepKernel>& form, void* /*context*/) {
  // The kernels write to these globals, so without the copies each trial would move the orbits on
  // by 200 sub-steps.
  const auto bodies = OBJA;
  const Vector d = D;
  form.function(kTrialSubSteps);
  OBJA = bodies;
  D = d;
}

}  // namespace

// A count of zero or less does nothing, as in SubStepsInLanes.
void SubStepsPlain(std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i) SubStep();
}

std::span<const simd::KernelForm<SubStepKernel>> SupportedSubStepForms() {
  return simd::Supported<kSubStepForms>();
}

const simd::Choice<SubStepKernel>& SubStepChoice() {
  return simd::Chosen<kSubStepForms>(Trial, nullptr, simd::kReviewedPlanBudget);
}

namespace {

simd::ReviewedForm<kSubStepForms>& Reviewed() {
  return simd::ReviewedForm<kSubStepForms>::Get(Trial, nullptr);
}

}  // namespace

const simd::KernelForm<SubStepKernel>& SubStepFormInUse() { return Reviewed().Current(); }

void SubSteps(std::int32_t count) {
  // The whole count is handed over as one turn, so a frame's 1000 sub-steps are not split between
  // forms.
  Reviewed().Turn([count](const auto& form) { form.function(count); });
}

}  // namespace orrery
