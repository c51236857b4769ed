// GRAVITY_SIMD and GRAVITY_THREADS: which values are taken, how a bad one is quoted, and
// which forms a forced set leaves a kernel.
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/simd/settings.hpp"

namespace {

using simd::InstructionSet;

TEST(SimdSetting, TheSetNamesAndAutoAreTakenAndNothingElse) {
  struct Case {
    const char* text;
    bool valid;
    std::optional<InstructionSet> widest;
  };
  const Case cases[] = {
      {"auto", true, std::nullopt},
      {"plain", true, InstructionSet::kPlain},
      {"sse2", true, InstructionSet::kSse2},
      {"avx", true, InstructionSet::kAvx},
      {"avx2", true, InstructionSet::kAvx2},
      {"avx512", true, InstructionSet::kAvx512},
      {"", false, std::nullopt},
      {"AVX2", false, std::nullopt},
      {"avx2 ", false, std::nullopt},
      {"avx-512", false, std::nullopt},
      {"simd128", false, std::nullopt},  // not a set of this build
      {"neon", false, std::nullopt},     // nor, on x86-64, is this
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto setting = simd::ParseSimdSetting(c.text);
    ASSERT_EQ(setting.has_value(), c.valid);
    if (setting) {
      EXPECT_EQ(setting->widest, c.widest);
    }
  }
}

TEST(ThreadsSetting, OnlyOneAndTwo) {
  EXPECT_EQ(simd::ParseThreadsSetting("1"), 1);
  EXPECT_EQ(simd::ParseThreadsSetting("2"), 2);
  for (const char* bad : {"", "0", "3", "01", " 2", "2x", "auto", "-1"})
    EXPECT_EQ(simd::ParseThreadsSetting(bad), std::nullopt) << bad;
}

TEST(Within, AForcedSetAllowsThePlainFormNarrowerX86SetsAndItselfOnly) {
  using enum InstructionSet;
  EXPECT_TRUE(simd::Within(kPlain, kPlain));
  EXPECT_TRUE(simd::Within(kPlain, kAvx512));
  EXPECT_FALSE(simd::Within(kSse2, kPlain));
  EXPECT_TRUE(simd::Within(kSse2, kAvx));
  EXPECT_TRUE(simd::Within(kAvx, kAvx2));
  EXPECT_FALSE(simd::Within(kAvx2, kAvx));
  EXPECT_FALSE(simd::Within(kAvx512, kAvx2));
  EXPECT_TRUE(simd::Within(kAvx512, kAvx512));
  EXPECT_FALSE(simd::Within(kSimd128, kAvx512));
  EXPECT_FALSE(simd::Within(kSse2, kSimd128));
  EXPECT_TRUE(simd::Within(kSimd128, kSimd128));
  EXPECT_FALSE(simd::Within(kNeon, kAvx512));
  EXPECT_FALSE(simd::Within(kSse2, kNeon));
  EXPECT_FALSE(simd::Within(kSimd128, kNeon));
  EXPECT_TRUE(simd::Within(kPlain, kNeon));
  EXPECT_TRUE(simd::Within(kNeon, kNeon));
}

}  // namespace
