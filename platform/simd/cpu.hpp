// The one question every fast path asks: which instruction sets does this CPU run?
//
// The answer is read once per process and cached. Each x86 set implies the ones before it in
// InstructionSet on every x86-64 made, but CpuRuns asks for each on its own anyway.
#pragma once

namespace simd {

enum class InstructionSet {
  kPlain,     // no vector instructions: the plain twin of a kernel, runs anywhere
  kSse2,      // every x86-64: 2 doubles a register
  kAvx,       // 4 doubles a register
  kAvx2,      // 4 doubles, 8 32-bit integers
  kAvx512,    // AVX-512 F: 8 doubles, 16 32-bit integers, mask registers
  kSimd128,   // WebAssembly's 128-bit SIMD: 2 doubles
};

// The set's name as GRAVITY_SIMD spells it: "plain", "sse2", ..., "simd128".
const char* SetName(InstructionSet set);

bool CpuRuns(InstructionSet set);

// Whether a form that needs `needs` may run where `widest` is the widest set allowed: the
// plain form anywhere, an x86 set under any wider x86 set, any other set only under itself.
bool Within(InstructionSet needs, InstructionSet widest);

}  // namespace simd
