// The one question every fast path asks: which instruction sets does this CPU run?
//
// The answer is read once per process and cached (cpu_x86.cpp on x86-64; in WebAssembly,
// cpu_wasm.cpp, the build's 128-bit lanes alone). Each x86 set implies the ones before it in
// InstructionSet on every x86-64 made, but CpuRuns asks for each on its own anyway.
#pragma once

namespace simd {

enum class InstructionSet {
  kSse2,    // every x86-64
  kAvx,     // 4 doubles a register
  kAvx2,    // 4 doubles, 8 32-bit integers
  kAvx512,  // AVX-512 F: 8 doubles, 16 32-bit integers, mask registers
  kSimd128,  // WebAssembly's 128-bit lanes: 2 doubles, 4 32-bit integers
};

bool CpuRuns(InstructionSet set);

// How many processors this process may run on (its affinity on Linux; the browser's count).
int UsableProcessors();

}  // namespace simd
