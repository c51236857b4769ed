/*
 * Answers which instruction sets can run here and whether one fits under another. CpuRuns asks the
 * processor once, on its first call, for the AVX sets; kSse2 and kSimd128 follow from the build
 * target.
 */
#include "platform/simd/cpu.hpp"

namespace simd {
namespace {

struct Answers {
  bool avx = false;
  bool avx2 = false;
  bool avx512 = false;
};

Answers AskTheCpu() {
#if defined(__x86_64__)
  __builtin_cpu_init();
  return {.avx = __builtin_cpu_supports("avx") != 0,
          .avx2 = __builtin_cpu_supports("avx2") != 0,
          .avx512 = __builtin_cpu_supports("avx512f") != 0};
#else
  // Off x86-64 the defaults stand, so no AVX set is reported.
  return {};
#endif
}

constexpr bool kX86 =
#if defined(__x86_64__)
    true;
#else
    false;
#endif

constexpr bool kWasmSimd =
#if defined(__wasm_simd128__)
    true;
#else
    false;
#endif

bool IsX86(InstructionSet set) {
  return set == InstructionSet::kSse2 || set == InstructionSet::kAvx ||
         set == InstructionSet::kAvx2 || set == InstructionSet::kAvx512;
}

}  // namespace

const char* SetName(InstructionSet set) {
  switch (set) {
    case InstructionSet::kPlain: return "plain";
    case InstructionSet::kSse2: return "sse2";
    case InstructionSet::kAvx: return "avx";
    case InstructionSet::kAvx2: return "avx2";
    case InstructionSet::kAvx512: return "avx512";
    case InstructionSet::kSimd128: return "simd128";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

bool CpuRuns(InstructionSet set) {
  static const Answers answers = AskTheCpu();
  switch (set) {
    case InstructionSet::kPlain: return true;
    case InstructionSet::kSse2: return kX86;
    case InstructionSet::kAvx: return answers.avx;
    case InstructionSet::kAvx2: return answers.avx2;
    case InstructionSet::kAvx512: return answers.avx512;
    case InstructionSet::kSimd128: return kWasmSimd;
  }
  return false;
}

bool Within(InstructionSet needs, InstructionSet widest) {
  if (needs == InstructionSet::kPlain || needs == widest) return true;
  // The order of the enumerators decides: kAvx under kAvx2 passes, kAvx512 under kAvx2 does not.
  // Both sides must be x86, or kSimd128, which comes last, would admit every x86 set.
  return IsX86(needs) && IsX86(widest) && needs < widest;
}

}  // namespace simd
