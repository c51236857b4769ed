#include <array>

#include "tribody/run_kernels.hpp"
#include "tribody/screen.hpp"
#include "tribody/simulation.hpp"

namespace tribody {
namespace {

constexpr std::array<simd::KernelForm<RunKernel>, 4> kRunForms{{
    {"AVX-512", 8, simd::InstructionSet::kAvx512, RunAvx512},
    {"AVX", 4, simd::InstructionSet::kAvx, RunAvx},
    {"SSE2", 2, simd::InstructionSet::kSse2, RunSse2},
    {"SIMD128", 2, simd::InstructionSet::kSimd128, RunSimd128},
}};

}  // namespace

std::span<const simd::KernelForm<RunKernel>> SupportedRunForms() {
  return simd::Supported<kRunForms>();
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

void Run(std::int32_t steps, PixelSink* put) { simd::Widest<kRunForms>()(steps, put); }

}  // namespace tribody
