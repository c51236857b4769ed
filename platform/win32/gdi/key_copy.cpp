/*
 * Copies rows with a key colour through whichever instruction-set form the simd planner picked.
 * CopyRowWithKey asks KeyCopyChoice on each call, which hands the planner the form table and
 * Trial. Trial runs a form on a scratch buffer, so planning leaves the real destination unchanged.
 */
#include "platform/win32/gdi/key_copy.hpp"

#include <algorithm>
#include <array>
#include <cstring>

namespace win32 {
namespace {

constexpr std::array<simd::KernelForm<KeyCopyRow>, 6> kKeyCopyForms{{
    {"AVX-512", 16, simd::InstructionSet::kAvx512, KeyCopyRowAvx512},
    {"AVX2", 8, simd::InstructionSet::kAvx2, KeyCopyRowAvx2},
    {"SSE2", 4, simd::InstructionSet::kSse2, KeyCopyRowSse2},
    {"SIMD128", 4, simd::InstructionSet::kSimd128, KeyCopyRowSimd128},
    {"NEON", 4, simd::InstructionSet::kNeon, KeyCopyRowNeon},
    {"plain", 1, simd::InstructionSet::kPlain, KeyCopyRowPlain},
}};

// Trial's arguments, passed through its void pointer; the row pointers are borrowed from the
// caller.
struct Row {
  const std::uint32_t* source;
  const std::uint32_t* destination;
  std::int64_t n;
  std::uint32_t key;
};

// The planner's slice: the first row copied, over and over, onto a copy of its destination
// (at most kTrialPixels of it), about kTrialPixels pixels in all.
constexpr std::int64_t kTrialPixels = 16384;

void Trial(const simd::KernelForm<KeyCopyRow>& form, void* context) {
  alignas(64) static std::uint32_t scratch[kTrialPixels];
  const Row& row = *static_cast<const Row*>(context);
  const std::int64_t n = std::min(row.n, kTrialPixels);
  // With n at 0 the loop below would never advance.
  if (n <= 0) return;
  // A 640-pixel row runs 26 times, 16640 pixels in all.
  for (std::int64_t done = 0; done < kTrialPixels; done += n) {
    // Each pass starts from the original destination again, not from the previous pass's result.
    std::memcpy(scratch, row.destination, static_cast<std::size_t>(n) * sizeof *scratch);
    form.function(row.source, scratch, n, row.key);
  }
}

}  // namespace

// The key is compared after the top byte is cleared: with key 0x00FF00FF, source 0xFFFF00FF is
// skipped. A key with a set top byte matches nothing.
void KeyCopyRowPlain(const std::uint32_t* s, std::uint32_t* d, std::int64_t n, std::uint32_t key) {
  for (std::int64_t i = 0; i < n; ++i) {
    const std::uint32_t colour = s[i] & 0x00FFFFFFu;
    if (colour != key) d[i] = colour;
  }
}

std::span<const simd::KernelForm<KeyCopyRow>> SupportedKeyCopyForms() {
  return simd::Supported<kKeyCopyForms>();
}

const simd::Choice<KeyCopyRow>& KeyCopyChoice(const std::uint32_t* s, const std::uint32_t* d,
                                              std::int64_t n, std::uint32_t key) {
  Row row{s, d, n, key};
  return simd::Chosen<kKeyCopyForms>(Trial, &row);
}

void CopyRowWithKey(const std::uint32_t* s, std::uint32_t* d, std::int64_t n, std::uint32_t key) {
  KeyCopyChoice(s, d, n, key).form->function(s, d, n, key);
}

}  // namespace win32
