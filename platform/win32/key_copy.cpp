/*
 * Copies a row of 32-bit pixels, leaving the destination untouched where the source's colour
 * equals the key; the vector forms sit in one table.
 */
#include "platform/win32/key_copy.hpp"

#include <array>

namespace win32 {
namespace {

constexpr std::array<simd::KernelForm<KeyCopyRow>, 4> kKeyCopyForms{{
    {"AVX-512", 16, simd::InstructionSet::kAvx512, KeyCopyRowAvx512},
    {"AVX2", 8, simd::InstructionSet::kAvx2, KeyCopyRowAvx2},
    {"SSE2", 4, simd::InstructionSet::kSse2, KeyCopyRowSse2},
    {"SIMD128", 4, simd::InstructionSet::kSimd128, KeyCopyRowSimd128},
}};

}  // namespace

void KeyCopyRowPlain(const std::uint32_t* s, std::uint32_t* d, std::int64_t n, std::uint32_t key) {
  for (std::int64_t i = 0; i < n; ++i) {
    // The top byte is ignored in the test and stored as zero, so a key with top bits set matches
    // no pixel.
    const std::uint32_t colour = s[i] & 0x00FFFFFFu;
    if (colour != key) d[i] = colour;
  }
}

std::span<const simd::KernelForm<KeyCopyRow>> SupportedKeyCopyForms() {
  return simd::Supported<kKeyCopyForms>();
}

void CopyRowWithKey(const std::uint32_t* s, std::uint32_t* d, std::int64_t n, std::uint32_t key) {
  simd::Widest<kKeyCopyForms>()(s, d, n, key);
}

}  // namespace win32
