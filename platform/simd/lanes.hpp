// Lane helpers for kernel bodies: vectors of W doubles (or 32-bit integers) as GCC vector
// types, with the few operations every kernel needs that plain operators do not give.
//
// Include this only from a file compiled for one instruction set (a kernel's _sse2, _avx2,
// _avx512, _simd128 or _neon file). Everything here has internal linkage, so each such file keeps its own
// copy built for its own set and the linker can never hand a wider copy to a narrower path.
// A width wider than the file's registers is split into halves, so a body may use any W.
//
// Masked lanes: the programs run with the invalid-operation and division-by-zero traps on,
// so a lane whose result is thrown away must still never compute 0/0 or x/0. Divide such
// lanes by DivisorOrOne(keep, d) and drop their results with Select.
#pragma once

#if defined(__aarch64__)
#include <arm_neon.h>
#else
#include <immintrin.h>  // in WebAssembly too: its SSE2 intrinsics map onto 128-bit lanes
#endif

#include <cstddef>
#include <cstdint>
#include <utility>

namespace simd {
namespace {

template <int W>
using Doubles [[gnu::vector_size(8 * W)]] = double;
template <int W>
using Mask [[gnu::vector_size(8 * W)]] = std::int64_t;  // what comparing Doubles<W> gives
template <int W>
using Words [[gnu::vector_size(4 * W)]] = std::uint32_t;

template <typename V>
constexpr int kWidth = sizeof(V) / sizeof(V{}[0]);

template <typename V, std::size_t... k>
[[gnu::always_inline]] inline V Broadcast(auto x, std::index_sequence<k...>) {
  return V{(static_cast<void>(k), x)...};
}

// Every lane x.
template <typename V>
[[gnu::always_inline]] inline V Broadcast(auto x) {
  return Broadcast<V>(x, std::make_index_sequence<kWidth<V>>{});
}

// Unaligned loads and stores.
template <typename V>
[[gnu::always_inline]] inline V Load(const void* at) {
  V v;
  __builtin_memcpy(&v, at, sizeof v);
  return v;
}

template <typename V>
[[gnu::always_inline]] inline void Store(void* at, V v) {
  __builtin_memcpy(at, &v, sizeof v);
}

// Lane i of `keep` set: a[i], else b[i].
template <typename M, typename V>
[[gnu::always_inline]] inline V Select(M keep, V a, V b) {
  return keep ? a : b;
}

// d where `keep` is set, 1 elsewhere: a divisor that cannot trap in a lane that is dropped.
template <int W>
[[gnu::always_inline]] inline Doubles<W> DivisorOrOne(Mask<W> keep, Doubles<W> d) {
  return keep ? d : Broadcast<Doubles<W>>(1.0);
}

// The low and the high half of a vector of doubles or of a compare's result.
template <typename V, std::size_t... k>
[[gnu::always_inline]] inline auto LowHalf(V v, std::index_sequence<k...>) {
  return __builtin_shufflevector(v, v, k...);
}

template <typename V, std::size_t... k>
[[gnu::always_inline]] inline auto HighHalf(V v, std::index_sequence<k...>) {
  return __builtin_shufflevector(v, v, (k + sizeof...(k))...);
}

// Whether every lane of a compare's result is set.
template <int W>
[[gnu::always_inline]] inline bool AllSet(Mask<W> m) {
  if constexpr (W == 2) {
#if defined(__aarch64__)
    return vminvq_u32(reinterpret_cast<uint32x4_t>(m)) != 0;
#else
    return _mm_movemask_pd(reinterpret_cast<__m128d>(m)) == 0x3;
#endif
#ifdef __AVX__
  } else if constexpr (W == 4) {
    return _mm256_movemask_pd(reinterpret_cast<__m256d>(m)) == 0xF;
#endif
#ifdef __AVX512F__
  } else if constexpr (W == 8) {
    return _mm512_cmpneq_epi64_mask(reinterpret_cast<__m512i>(m), _mm512_setzero_si512()) == 0xFF;
#endif
  } else {
    static_assert(W == 4 || W == 8, "two, four or eight lanes");
    constexpr auto half = std::make_index_sequence<W / 2>{};
    return AllSet<W / 2>(LowHalf(m, half)) && AllSet<W / 2>(HighHalf(m, half));
  }
}

template <int W, std::size_t... k>
[[gnu::always_inline]] inline Doubles<W> Join(Doubles<W / 2> low, Doubles<W / 2> high,
                                              std::index_sequence<k...>) {
  return __builtin_shufflevector(low, high, k...);
}

// The correctly rounded square root of every lane (IEEE sqrt, as std::sqrt gives it).
template <int W>
[[gnu::always_inline]] inline Doubles<W> Sqrt(Doubles<W> v) {
  if constexpr (W == 2) {
#if defined(__aarch64__)
    return vsqrtq_f64(v);
#else
    return _mm_sqrt_pd(v);
#endif
#ifdef __AVX__
  } else if constexpr (W == 4) {
    return _mm256_sqrt_pd(v);
#endif
#ifdef __AVX512F__
  } else if constexpr (W == 8) {
    // The merge form with all lanes on: _mm512_sqrt_pd's undefined source draws a false
    // uninitialised-value warning from GCC 12.
    return _mm512_mask_sqrt_pd(v, 0xFF, v);
#endif
  } else {
    static_assert(W % 4 == 0);
    constexpr auto half = std::make_index_sequence<W / 2>{};
    return Join<W>(Sqrt<W / 2>(LowHalf(v, half)), Sqrt<W / 2>(HighHalf(v, half)),
                   std::make_index_sequence<W>{});
  }
}

}  // namespace
}  // namespace simd
