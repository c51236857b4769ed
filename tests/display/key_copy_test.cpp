// Every form of the key-colour row copy against its plain twin, bit for bit: rows of every
// length up to a few registers (so each tail length occurs), with key pixels, set top bytes
// or neither.
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/win32/gdi/key_copy.hpp"

namespace {

constexpr std::uint32_t kKey = 0x000100;

enum class RowKind { kPlain, kKeyPixels, kTopBytes, kBoth };

// Advances the caller's state once per pixel, so successive rows differ while each run repeats the
// same sequence.
std::vector<std::uint32_t> MakeRow(int n, RowKind kind, std::uint32_t& state) {
  std::vector<std::uint32_t> row(static_cast<std::size_t>(n));
  for (int x = 0; x < n; ++x) {
    state = state * 1664525u + 1013904223u;
    std::uint32_t pixel = (state >> 8) & 0xFFFFFFu;
    // A key colour that turns up by chance becomes 0, so kPlain and kTopBytes rows hold no key
    // pixel.
    if (pixel == kKey) pixel = 0;
    // The top four bits are below 4 for 4 of their 16 values, about a quarter of the pixels.
    const bool special = (state >> 28) < 4 || x == n - 1;  // the last pixel too: the tail
    if (special && (kind == RowKind::kKeyPixels || kind == RowKind::kBoth)) pixel = kKey;
    // Under kBoth the key is set first, so a special pixel ends as 0x5A000100: the key colour
    // beneath a set top byte.
    if (special && (kind == RowKind::kTopBytes || kind == RowKind::kBoth)) pixel |= 0x5A000000u;
    row[static_cast<std::size_t>(x)] = pixel;
  }
  return row;
}

TEST(KeyCopy, EveryFormMatchesThePlainCopyBitForBit) {
  const auto forms = win32::SupportedKeyCopyForms();
  ASSERT_FALSE(forms.empty());
  std::uint32_t state = 11;
  for (RowKind kind : {RowKind::kPlain, RowKind::kKeyPixels, RowKind::kTopBytes, RowKind::kBoth}) {
    // Up to 63 pixels: three 16-lane registers plus the longest tail, 15; n = 0 covers the empty
    // row.
    for (int n = 0; n <= 3 * 16 + 15; ++n) {
      const std::vector<std::uint32_t> source = MakeRow(n, kind, state);
      // Both copies start from this same destination, so a pixel written by one and left by the
      // other shows up.
      const std::vector<std::uint32_t> before = MakeRow(n, RowKind::kBoth, state);
      std::vector<std::uint32_t> plain = before;
      win32::KeyCopyRowPlain(source.data(), plain.data(), n, kKey);
      for (const auto& form : forms) {
        std::vector<std::uint32_t> fast = before;
        form.function(source.data(), fast.data(), n, kKey);
        ASSERT_EQ(fast, plain) << form.name << ", kind " << static_cast<int>(kind) << ", n " << n;
      }
    }
  }
}

TEST(KeyCopy, TheFormsAreWidestFirstAndEndWithSse2) {
  const auto forms = win32::SupportedKeyCopyForms();
  ASSERT_FALSE(forms.empty());
  EXPECT_STREQ(forms.back().name, "SSE2");
  // Strictly greater: two forms of equal width would fail.
  for (std::size_t k = 1; k < forms.size(); ++k) EXPECT_GT(forms[k - 1].lanes, forms[k].lanes);
  EXPECT_EQ(forms.front().lanes, __builtin_cpu_supports("avx512f") ? 16
                                 : __builtin_cpu_supports("avx2")  ? 8
                                                                    : 4);
}

}  // namespace
