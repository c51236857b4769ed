// tribody's whole run in SIMD lanes: Run(steps, put) does what `steps` calls of Step (the
// plain form, simulation.hpp) with Display(..., put) do, with the very same bits and the very
// same pixels, and leaves P as they do.
//
// The step: the six ordered pairs (J, K) side by side in one register of 8 doubles, lane
// j < 4 holding body J's first term and lane 4 + j its second (lanes 3 and 7 repeat lanes 0
// and 4, so they divide 0 by 0 only when a real lane does). Each term is M(K) x C x (S(K) -
// S(J)) / r^3 with the plain loop's operations in its order, each acceleration the sum of its
// two terms in the plain order, so every lane has the plain bits. State stays in registers
// from step to step. Where a division or square root of 8 lanes costs more than two of 4,
// the packed form (PackedLanes in run_body.hpp) does each level of the step's divisions in
// whole 4-double registers, with the same operations on every term.
//
// The plot: the four points (three bodies, then the centre of mass) rounded half to even
// and range-checked in lanes, with the plain operations. A point is handed to `put` unless
// the plot would change nothing: the same pixel as that point's last step, when no other
// point of this step or the last one lies on it (so the pixel still holds that colour).
// Every call that could change a pixel is made, in the plain order; the calls are queued
// and made a few dozen steps' worth at a time, all of them before Run returns.
#pragma once

#include <cstdint>
#include <span>

#include "platform/simd/kernel_table.hpp"

namespace tribody {

using PixelSink = void(std::int16_t x, std::int16_t y, std::uint16_t colour);

// `put` may be null: the steps without any plotting.
using RunKernel = void(std::int32_t steps, PixelSink* put);

SIMD_X86_FORM RunKernel RunSse2;        // 2 doubles per register: each 8-lane operation in four
SIMD_WEB_FORM RunKernel RunSimd128;  // 2 doubles per register, in the browser
SIMD_NEON_FORM RunKernel RunNeon;  // 2 doubles per register, on ARM64
SIMD_X86_FORM RunKernel RunAvx;         // 4: in two
SIMD_X86_FORM RunKernel RunAvx512;      // 8: in one
SIMD_X86_FORM RunKernel RunAvx2Packed;  // 4, the pairs' terms packed into whole registers (see PackedLanes)

// The forms this CPU runs, widest first.
std::span<const simd::KernelForm<RunKernel>> SupportedRunForms();

// The plain twin: Step and Display, call by call.
void RunPlain(std::int32_t steps, PixelSink* put);

// The form planned at the first call on the bodies as they are, plotting into `put` (the
// very pixels the run plots first), the one Run starts with; later calls return that plan.
const simd::Choice<RunKernel>& RunChoice(PixelSink* put);

// `steps` steps, in batches of kRunBatchSteps (each told to whoever watches when done), each
// in turns of kRunTurnSteps in the form in use: RunChoice's at first, then as reviewed turn
// by turn while the program runs. While a freeze is armed, the planned form runs throughout,
// so that the frames counted do not hang on the review's timing.
inline constexpr std::int32_t kRunBatchSteps = 1 << 20;
inline constexpr std::int32_t kRunTurnSteps = 1 << 14;
void Run(std::int32_t steps, PixelSink* put);
// The form Run takes now.
const simd::KernelForm<RunKernel>& RunFormInUse(PixelSink* put);

// Run's batches and turns, all in `form`.
void RunWith(RunKernel* form, std::int32_t steps, PixelSink* put);

}  // namespace tribody
