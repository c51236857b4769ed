#include "platform/simd/cpu.hpp"

#include <thread>

namespace simd {

// A WebAssembly build is made with 128-bit lanes on; no x86 form runs here.
bool CpuRuns(InstructionSet set) {
  return set == InstructionSet::kSimd128 || set == InstructionSet::kPlain;
}

int UsableProcessors() { return static_cast<int>(std::thread::hardware_concurrency()); }

}  // namespace simd
