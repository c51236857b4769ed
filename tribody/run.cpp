#include <algorithm>
#include <array>

#include "runtime/console.hpp"
#include "runtime/freeze.hpp"
#include "tribody/frozen_step.hpp"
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
// them (the very pixels the run itself plots first), the bodies put back after. While a
// freeze is armed the slice's pixels go nowhere: the frames counted and the picture frozen
// are then the run's own, whichever forms were timed and however often.
constexpr std::int32_t kTrialSteps = 2048;

void Discard(std::int16_t /*x*/, std::int16_t /*y*/, std::uint16_t /*colour*/) {}

void Trial(const simd::KernelForm<RunKernel>& form, void* put) {
  const auto bodies = P;
  PixelSink* const sink = *static_cast<PixelSink**>(put);
  form.function(kTrialSteps, sink != nullptr && rt::frames_before_freeze != 0 ? Discard : sink);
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

namespace {

// In batches, each ending with the steps done told to whoever watches (the page's progress
// bar in the browser), each batch in turns: `take_turn(done, steps, total)`. A turn starts
// from the bodies as the last one left them, so the steps and the pixels are those of one
// call; a turn's first step is plotted even when its pixels are those already plotted, which
// changes no pixel.
template <typename TakeTurn>
void InBatches(std::int32_t steps, TakeTurn&& take_turn) {
  rt::AnnounceProgress(0, steps);
  for (std::int32_t done = 0; done < steps;) {
    const std::int32_t batch = std::min(kRunBatchSteps, steps - done);
    for (std::int32_t turn = 0; turn < batch; turn += kRunTurnSteps)
      take_turn(done + turn, std::min(kRunTurnSteps, batch - turn), steps);
    done += batch;
    rt::AnnounceProgress(done, steps);
  }
}

}  // namespace

// Each turn noted for the step a freeze stops at (frozen_step.hpp).
void RunWith(RunKernel* form, std::int32_t steps, PixelSink* put) {
  InBatches(steps, [&](std::int32_t done, std::int32_t turn_steps, std::int32_t total) {
    NoteTurn(form, done, turn_steps, total);
    form(turn_steps, put);
  });
}

void Run(std::int32_t steps, PixelSink* put) {
  auto& reviewed = Reviewed(put);
  if (rt::frames_before_freeze != 0) return RunWith(reviewed.Current().function, steps, put);
  InBatches(steps, [&](std::int32_t, std::int32_t turn_steps, std::int32_t) {
    reviewed.Turn([&](const auto& form) { form.function(turn_steps, put); });
  });
}

}  // namespace tribody
