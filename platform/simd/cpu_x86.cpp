/*
 * Answers CpuRuns on x86-64 from processor queries made once, on the first call, and kept in a
 * function-local static, whose initialisation C++ makes thread-safe.
 */
#include "platform/simd/cpu.hpp"

namespace simd {
namespace {

struct Answers {
  bool avx;
  bool avx2;
  bool avx512;
};

Answers AskTheCpu() {
  // Needed when a static initialiser asks before the run-time's own CPU detection has run;
  // repeating it does no harm.
  __builtin_cpu_init();
  return {.avx = __builtin_cpu_supports("avx") != 0,
          .avx2 = __builtin_cpu_supports("avx2") != 0,
          .avx512 = __builtin_cpu_supports("avx512f") != 0};
}

}  // namespace

bool CpuRuns(InstructionSet set) {
  static const Answers answers = AskTheCpu();
  switch (set) {
    case InstructionSet::kPlain: return true;
    case InstructionSet::kSse2: return true;
    case InstructionSet::kAvx: return answers.avx;
    case InstructionSet::kAvx2: return answers.avx2;
    case InstructionSet::kAvx512: return answers.avx512;
    case InstructionSet::kSimd128:
    case InstructionSet::kNeon: return false;
  }
  return false;
}

}  // namespace simd
