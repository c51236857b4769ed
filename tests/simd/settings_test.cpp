// GRAVITY_SIMD and GRAVITY_THREADS: which values are taken, how the help names them, and
// which forms a forced set leaves a kernel.
#include <optional>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "platform/simd/settings.hpp"

namespace {

using simd::InstructionSet;

// The parser answers on two levels: an empty result means the text was refused, while a result
// whose widest is empty means auto, with no set forced. The table therefore needs the separate
// valid flag, because the rows for auto and AVX2 both have nullopt as widest and differ only in
// whether a setting comes back.
TEST(SimdSetting, TheSetNamesAndAutoAreTakenAndNothingElse) {
  struct Case {
    const char* text;
    bool valid;
    std::optional<InstructionSet> widest;
  };
  const Case cases[] = {
      {"auto", true, std::nullopt},
      {"plain", true, InstructionSet::kPlain},
#if defined(__x86_64__)
      {"sse2", true, InstructionSet::kSse2},
      {"avx", true, InstructionSet::kAvx},
      {"avx2", true, InstructionSet::kAvx2},
      {"avx512", true, InstructionSet::kAvx512},
      {"neon", false, std::nullopt},  // another architecture's set
#elif defined(__aarch64__)
      {"neon", true, InstructionSet::kNeon},
      {"sse2", false, std::nullopt},  // other architecture's sets
      {"avx2", false, std::nullopt},
#endif
      {"", false, std::nullopt},
      {"AVX2", false, std::nullopt},
      {"avx2 ", false, std::nullopt},
      {"avx-512", false, std::nullopt},
      {"NEON", false, std::nullopt},
      {"simd128", false, std::nullopt},  // the browser build's set only
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const auto setting = simd::ParseSimdSetting(c.text);
    // ASSERT rather than EXPECT, so the first row that is wrongly taken or refused ends the test;
    // the trace above adds that row's text to the message.
    ASSERT_EQ(setting.has_value(), c.valid);
    if (setting) {
      EXPECT_EQ(setting->widest, c.widest);
    }
  }
}

TEST(ThreadsSetting, AutoOneAndTwoOnly) {
  // The pair type is spelled out because a braced list of unlike braces gives the compiler nothing
  // to deduce from; the later rows then convert to it. As above, auto is a setting with an empty
  // count.
  for (const auto& [text, count] : {std::pair<const char*, std::optional<int>>{"auto", std::nullopt},
                                    {"1", 1}, {"2", 2}}) {
    const auto setting = simd::ParseThreadsSetting(text);
    ASSERT_TRUE(setting.has_value()) << text;
    EXPECT_EQ(setting->count, count) << text;
  }
  // Texts such as 01, " 2" and 2x would get through a lenient conversion like atoi, so they check
  // that the whole text has to match.
  for (const char* bad : {"", "0", "3", "01", " 2", "2x", "AUTO", "auto ", "-1"})
    EXPECT_FALSE(simd::ParseThreadsSetting(bad).has_value()) << bad;
}

// The help's words name exactly the values that are taken, the widest set last.
TEST(SimdSetting, TheHelpNamesThisArchitecturesSets) {
#if defined(__x86_64__)
  EXPECT_EQ(simd::SimdValuesInWords(), "auto, plain, sse2, avx, avx2 or avx512");
#elif defined(__aarch64__)
  EXPECT_EQ(simd::SimdValuesInWords(), "auto, plain or neon");
#endif
}

// The first argument is the set a form needs and the second the set that was forced, so the order
// matters: SSE2 is within AVX, but AVX2 is not.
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
  // SIMD128 and NEON stand outside the x86 ladder. Comparing enumerators by rank could not pass
  // these checks: ranked below AVX-512, SIMD128 would be within it, and ranked above, SSE2 would
  // be within SIMD128.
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
