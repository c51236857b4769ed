#include <algorithm>
#include <array>

#include "runtime/console.hpp"
#include "tribody/run_kernels.hpp"
#include "tribody/screen.hpp"
#include "tribody/simulation.hpp"

namespace tribody {
namespace {

constexpr std::array<simd::KernelForm<RunKernel>, 7> kRunForms{{
    {"AVX-512", 8, simd::InstructionSet::kAvx512, RunAvx512},
    {"AVX2-packed", 4, simd::InstructionSet::kAvx2, RunAvx2Packed},
    {"AVX", 4, simd::InstructionSet::kAvx, RunAvx},
    {"SSE2", 2, simd::InstructionSet::kSse2, RunSse2},
    {"SIMD128", 2, simd::InstructionSet::kSimd128, RunSimd128},
    {"NEON", 2, simd::InstructionSet::kNeon, RunNeon},
    {"plain", 1, simd::InstructionSet::kPlain, RunPlain},
}};

// The planner's slice: the next steps from the bodies as they are, plotted as the run plots
// them (the very pixels the run itself plots first), the bodies put back after.
constexpr std::int32_t kTrialSteps = 2048;

void Trial(const simd::KernelForm<RunKernel>& form, void* put) {
  const auto bodies = P;
  form.function(kTrialSteps, *static_cast<PixelSink**>(put));
  P = bodies;
}

}  // namespace

std::span<const simd::KernelForm<RunKernel>> SupportedRunForms() {
  return simd::Supported<kRunForms>();
}

const simd::Choice<RunKernel>& RunChoice(PixelSink* put) {
  return simd::Chosen<kRunForms>(Trial, &put, simd::kReviewedPlanBudget);
}

void RunPlain(std::int32_t steps, PixelSink* put) {
  for (std::int32_t I = 1; I <= steps; ++I) {
    if (put == nullptr) {
      AdvancePlain();
    } else {
      Step([put](double X, double Y, std::int16_t COLOR) { Display(X, Y, COLOR, put); });
    }
  }
}

namespace {

simd::ReviewedForm<kRunForms>& Reviewed(PixelSink* put) {
  return simd::ReviewedForm<kRunForms>::Get(Trial, &put);
}

}  // namespace

const simd::KernelForm<RunKernel>& RunFormInUse(PixelSink* put) { return Reviewed(put).Current(); }

// In batches, each ending with the steps done told to whoever watches (the page's progress
// bar in the browser), each batch in turns of the review. A turn starts from the bodies as
// the last one left them, so the steps and the pixels are those of one call; a turn's first
// step is plotted even when its pixels are those already plotted, which changes no pixel.
void Run(std::int32_t steps, PixelSink* put) {
  constexpr std::int32_t kBatch = 1 << 20;
  auto& reviewed = Reviewed(put);
  rt::AnnounceProgress(0, steps);
  for (std::int32_t done = 0; done < steps;) {
    const std::int32_t batch = std::min(kBatch, steps - done);
    for (std::int32_t turn = 0; turn < batch; turn += kRunTurnSteps) {
      const std::int32_t turn_steps = std::min(kRunTurnSteps, batch - turn);
      reviewed.Turn([&](const auto& form) { form.function(turn_steps, put); });
    }
    done += batch;
    rt::AnnounceProgress(done, steps);
  }
}

}  // namespace tribody
