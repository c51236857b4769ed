// The key-colour copy, written once over W pixels per register; included only by the
// key_copy_<set>.cpp files (internal linkage: each file keeps its own copy built for its own
// instruction set).
#pragma once

#include <cstring>

#include "platform/simd/lanes.hpp"
#include "platform/win32/gdi/key_copy.hpp"

namespace win32 {
namespace {

constexpr std::uint32_t kColourBits = 0x00FFFFFFu;

// Whether the row has neither a key pixel nor a set top byte.
template <int W>
bool RowIsPlain(const std::uint32_t* s, std::int64_t n, std::uint32_t key) {
  using U = simd::Words<W>;
  const U top = simd::Broadcast<U>(~kColourBits);
  const U k = simd::Broadcast<U>(key);
  U seen{};
  std::int64_t i = 0;
  for (; i + W <= n; i += W) {
    const U sv = simd::Load<U>(s + i);
    seen |= (sv & top) | reinterpret_cast<U>(sv == k);
  }
  for (int lane = 0; lane < W; ++lane)
    if (seen[lane] != 0) return false;
  for (; i < n; ++i)
    if (s[i] > kColourBits || s[i] == key) return false;
  return true;
}

template <int W>
void CopyRowWithKey(const std::uint32_t* s, std::uint32_t* d, std::int64_t n, std::uint32_t key) {
  if (RowIsPlain<W>(s, n, key)) {
    if (n > 0) std::memcpy(d, s, static_cast<std::size_t>(n) * sizeof *s);
    return;
  }
  using U = simd::Words<W>;
  const U rgb = simd::Broadcast<U>(kColourBits);
  const U k = simd::Broadcast<U>(key);
  std::int64_t i = 0;
  for (; i + W <= n; i += W) {
    const U sv = simd::Load<U>(s + i) & rgb;
    simd::Store(d + i, simd::Select(sv == k, simd::Load<U>(d + i), sv));
  }
  for (; i < n; ++i) {
    const std::uint32_t colour = s[i] & kColourBits;
    if (colour != key) d[i] = colour;
  }
}

}  // namespace
}  // namespace win32
