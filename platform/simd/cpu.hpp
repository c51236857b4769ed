// The one question every fast path asks: which instruction sets does this CPU run?
//
// The answer is read once per process and cached (cpu_x86.cpp on x86-64; on ARM64,
// cpu_arm64.cpp, Advanced SIMD alone, which every AArch64 core has; in WebAssembly,
// cpu_wasm.cpp, the build's 128-bit lanes alone). Each x86 set implies the ones before it in
// InstructionSet on every x86-64 made, but CpuRuns asks for each on its own anyway.
#pragma once

namespace simd {

enum class InstructionSet {
  kPlain,    // no vector instructions: a kernel's plain twin, runs anywhere
  kSse2,     // every x86-64
  kAvx,      // 4 doubles a register
  kAvx2,     // 4 doubles, 8 32-bit integers
  kAvx512,   // AVX-512 F: 8 doubles, 16 32-bit integers, mask registers
  kSimd128,  // WebAssembly's 128-bit lanes: 2 doubles, 4 32-bit integers
  kNeon,     // AArch64's Advanced SIMD: 2 doubles, 4 32-bit integers
};

bool CpuRuns(InstructionSet set);

// How many processors this process may run on (its affinity on Linux; the browser's count).
int UsableProcessors();

// The set's name as GRAVITY_SIMD spells it.
constexpr const char* SetName(InstructionSet set) {
  switch (set) {
    case InstructionSet::kPlain: return "plain";
    case InstructionSet::kSse2: return "sse2";
    case InstructionSet::kAvx: return "avx";
    case InstructionSet::kAvx2: return "avx2";
    case InstructionSet::kAvx512: return "avx512";
    case InstructionSet::kSimd128: return "simd128";
    case InstructionSet::kNeon: return "neon";
  }
  return "?";
}

constexpr bool IsX86(InstructionSet set) {
  return set == InstructionSet::kSse2 || set == InstructionSet::kAvx ||
         set == InstructionSet::kAvx2 || set == InstructionSet::kAvx512;
}

// Whether a form that needs `needs` may run where `widest` is the widest set allowed: the
// plain form anywhere, an x86 set under any wider x86 set, any other set only under itself.
constexpr bool Within(InstructionSet needs, InstructionSet widest) {
  if (needs == InstructionSet::kPlain || needs == widest) return true;
  return IsX86(needs) && IsX86(widest) && needs < widest;
}

}  // namespace simd
