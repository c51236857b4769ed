/*
 * Reports the instruction sets and processors available to a process on x86-64 Linux, asking the
 * processor for its AVX sets once and the scheduler afresh on each UsableProcessors call.
 */
#include "platform/simd/cpu.hpp"

#include <sched.h>

namespace simd {
namespace {

struct Answers {
  bool avx;
  bool avx2;
  bool avx512;
};

Answers AskTheCpu() {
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
    case InstructionSet::kSimd128: return false;
  }
  return false;
}

int UsableProcessors() {
  cpu_set_t set;
  CPU_ZERO(&set);
  // CPU_COUNT counts the allowed processors, 3 if the affinity is 0, 2 and 5; a failed call gives
  // 1.
  return sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

}  // namespace simd
