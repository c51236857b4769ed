// GRAVITY_SEED end to end, on both programs that draw random numbers.
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "tests/seed/scoped_seed.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/x_screen.hpp"
#include "tests/support/xserver.hpp"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;

const char* const kPrograms[] = {DRIFTFIELD_BINARY, SWARMFALL_BINARY};

// Without a display a program that got as far as its window would exit 1: exit code 2 and
// the message show the seed is checked first.
TEST(ProgramSeed, AMalformedSeedEndsEitherProgramWithExitCodeTwoBeforeAnyWindow) {
  for (const char* program_path : kPrograms) {
    for (const char* bad : {"", "-5", "7x", "18446744073709551616", " 3"}) {
      SCOPED_TRACE(std::string(program_path) + " with \"" + bad + "\"");
      ScopedSeed seed(bad);
      ChildProcess program(program_path, "");
      EXPECT_EQ(program.Wait(10s), 2);
      EXPECT_EQ(program.Stderr(), "Error: GRAVITY_SEED=\"" + std::string(bad) +
                                      "\" is not an unsigned 64-bit decimal number (0 to "
                                      "18446744073709551615)\n");
    }
  }
}

TEST(ProgramSeed, AValidSeedRunsEitherProgramAsUsual) {
  testing_support::XScreen screen(testing_support::TestDisplay());
  for (const char* program_path : kPrograms) {
    SCOPED_TRACE(program_path);
    ScopedSeed seed("18446744073709551615");
    ChildProcess program(program_path, testing_support::TestDisplay());
    EXPECT_TRUE(screen.FindWindowByPid(program.pid(), 10s).has_value());
    EXPECT_TRUE(program.Running());
    EXPECT_EQ(program.Stderr(), "");
  }
}

}  // namespace
