#include "platform/simd/cpu.hpp"

namespace simd {

// Advanced SIMD is part of every AArch64 core: nothing to ask.
bool CpuRuns(InstructionSet set) {
  return set == InstructionSet::kNeon || set == InstructionSet::kPlain;
}

}  // namespace simd
