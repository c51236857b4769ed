// GRAVITY_SEED: what counts as a seed, and that programs take it instead of the clock.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "program_support/random/seed.hpp"
#include "tests/seed/scoped_seed.hpp"

namespace {

struct SeedCase {
  const char* text;
  // Empty when the text must be refused, which keeps a refusal distinct from the valid seed 0.
  std::optional<std::uint64_t> value;
};

TEST(Seed, OnlyDigitsThatFitSixtyFourBitsAreASeed) {
  // Leading zeros are allowed and do not mean octal, so "007" is 7; a sign is refused even before
  // a zero.
  const SeedCase cases[] = {
      {"0", 0},
      {"42", 42},
      {"007", 7},
      {"18446744073709551615", UINT64_MAX},
      {"18446744073709551616", std::nullopt},  // one past the largest
      {"99999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"-0", std::nullopt},
      {"+1", std::nullopt},
      {" 1", std::nullopt},
      {"1 ", std::nullopt},
      {"12abc", std::nullopt},
      {"0x10", std::nullopt},
      {"1e3", std::nullopt},
      {"3.0", std::nullopt},
  };
  // The quotes make an empty text or a stray blank visible in a failure message.
  for (const SeedCase& c : cases) EXPECT_EQ(rnd::ParseSeed(c.text), c.value) << '"' << c.text << '"';
}

TEST(Seed, AProgramTakesTheVariableWhenSetAndTheClockOtherwise) {
  {
    // Lives in its own block so that its destructor has put the old value back before the next
    // guard saves it.
    ScopedSeed seed("123456789012345");
    EXPECT_EQ(rnd::ProgramSeed(), 123456789012345u);
  }
  // Removes any value inherited from the shell, which would make both calls below return the same
  // seed.
  ScopedSeed unset(nullptr);
  EXPECT_NE(rnd::ProgramSeed(), rnd::ProgramSeed()) << "two clock seeds in a row differ";
}

TEST(Seed, AClockSeedIsPrintedInTheFormThatRepeatsIt) {
  ScopedSeed unset(nullptr);
  testing::internal::CaptureStderr();
  const std::uint64_t seed = rnd::ProgramSeed();
  const std::string printed = testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed, "Seeded from the clock; repeat this run with GRAVITY_SEED=" +
                         std::to_string(seed) + "\n");
  // What follows "with " is a seed that gives the same number.
  const std::string pasted = printed.substr(printed.find("GRAVITY_SEED=") + 13);
  // Drops the final newline, which would make the value malformed. This guard is destroyed before
  // `unset`, so the variable is first removed again and then gets its original value back.
  ScopedSeed repeated(pasted.substr(0, pasted.size() - 1).c_str());
  EXPECT_EQ(rnd::ProgramSeed(), seed);
}

TEST(Seed, AMalformedValueIsReportedAndExitsTwo) {
  ScopedSeed seed("12abc");
  // The death test's child process inherits the variable set above.
  EXPECT_EXIT(rnd::ProgramSeed(), ::testing::ExitedWithCode(2),
              "^Error: GRAVITY_SEED=\"12abc\" is not an unsigned 64-bit decimal number "
              "\\(0 to 18446744073709551615\\)\n$");
}

TEST(Seed, AHugeMalformedValueIsReportedInOneShortLine) {
  // Far too long to echo whole: the message must show the first 40 digits and the full length.
  ScopedSeed seed(std::string(100000, '7').c_str());
  EXPECT_EXIT(rnd::ProgramSeed(), ::testing::ExitedWithCode(2),
              "^Error: GRAVITY_SEED=\"7{40}\"\\.\\.\\. \\(100000 bytes\\) is not an "
              "unsigned 64-bit decimal number \\(0 to 18446744073709551615\\)\n$");
}

}  // namespace
