// The hint a spin-wait gives the core on each turn: it is waiting for another thread.
#pragma once

#if defined(__x86_64__) || defined(__wasm__)
#include <immintrin.h>
#endif

namespace simd {

[[gnu::always_inline]] inline void SpinPause() {
#if defined(__aarch64__)
  __asm__ __volatile__("yield");
#else
  _mm_pause();
#endif
}

}  // namespace simd
