// The orrery's sub-steps in SIMD lanes: SubSteps(count) does what `count` calls of SubStep
// (simulation.hpp) do, with the very same bits in OBJA and D.
//
// The six bodies sit side by side in lanes, a register's worth at a time (lanes 6 and 7
// repeat body -1, so they trap only where it does). For each pulling body j in turn, the
// register's bodies' terms are worked out at once, with the plain operations in their
// order, and added to their accelerations: each body still sums its pulls in ascending j.
// A pair no more than 0.00001 apart (the body itself among them) divides by 1 instead and
// adds +0, which leaves a sum that started at +0 unchanged.
#pragma once

#include <cstdint>
#include <span>

#include "platform/simd/kernel_table.hpp"

namespace orrery {

using SubStepKernel = void(std::int32_t count);

SIMD_X86_FORM SubStepKernel SubStepsSse2;    // 2 doubles per register: the bodies in three
SIMD_WEB_FORM SubStepKernel SubStepsSimd128;  // 2 doubles per register, in the browser
SIMD_NEON_FORM SubStepKernel SubStepsNeon;  // 2 doubles per register, on ARM64
SIMD_X86_FORM SubStepKernel SubStepsAvx;     // 4: in two
SIMD_X86_FORM SubStepKernel SubStepsAvx512;  // 8: in one
SubStepKernel SubStepsPlain;   // SubStep, call by call: the plain twin

// The forms this CPU runs, widest first.
std::span<const simd::KernelForm<SubStepKernel>> SupportedSubStepForms();

// The form planned at the first call on the bodies as they are, the one SubSteps starts
// with; later calls return that plan.
const simd::Choice<SubStepKernel>& SubStepChoice();
// The form SubSteps takes now: SubStepChoice's at first, then as reviewed while the program
// runs (a frame's sub-steps a turn).
const simd::KernelForm<SubStepKernel>& SubStepFormInUse();

// `count` sub-steps in the form in use.
void SubSteps(std::int32_t count);

}  // namespace orrery
