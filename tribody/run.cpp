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
  return simd::Chosen<kRunForms>(Trial, &put);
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

// In batches, each ending with the steps done told to whoever watches (the page's progress
// bar in the browser). A batch starts from the bodies as the last one left them, so the
// steps and the pixels are those of one call; a batch's first step is plotted even when its
// pixels are those already plotted, which changes no pixel. Each batch is noted for the step
// a freeze stops at (frozen_step.hpp).
void RunWith(RunKernel* run, std::int32_t steps, PixelSink* put) {
  rt::AnnounceProgress(0, steps);
  for (std::int32_t done = 0; done < steps;) {
    const std::int32_t batch = std::min(kBatch, steps - done);
    NoteBatch(run, done, batch, steps);
    run(batch, put);
    done += batch;
    rt::AnnounceProgress(done, steps);
  }
}

void Run(std::int32_t steps, PixelSink* put) { RunWith(RunChoice(put).form->function, steps, put); }

}  // namespace tribody
