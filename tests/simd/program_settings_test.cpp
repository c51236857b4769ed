// GRAVITY_SIMD and GRAVITY_THREADS end to end, on every program: a bad value ends a program
// that reads it with exit code 2 before any window, a good one runs it as usual.
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/simd/cpu.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/x_screen.hpp"
#include "tests/support/xserver.hpp"

namespace {

// A fixed seed for the programs started here, which inherit it: seeded from the clock, they
// would also print their seed on stderr.
[[maybe_unused]] const bool kSeeded = setenv("GRAVITY_SEED", "1", 0) == 0;

using namespace std::chrono_literals;
using testing_support::ChildProcess;

const char* const kPrograms[] = {TRIBODY_BINARY, DRIFTFIELD_BINARY, SWARMFALL_BINARY,
                                 ORRERY_BINARY};

// The values GRAVITY_SIMD takes here, and its instruction sets (widest last) with whether this
// CPU runs each; a set of the other architecture is no value at all.
#if defined(__x86_64__)
constexpr const char* kSimdValues = "auto, plain, sse2, avx, avx2, avx512";
constexpr const char* kOtherArchitectureSet = "neon";
const simd::InstructionSet kArchitectureSets[] = {
    simd::InstructionSet::kSse2, simd::InstructionSet::kAvx, simd::InstructionSet::kAvx2,
    simd::InstructionSet::kAvx512};
#elif defined(__aarch64__)
constexpr const char* kSimdValues = "auto, plain, neon";
constexpr const char* kOtherArchitectureSet = "avx2";
const simd::InstructionSet kArchitectureSets[] = {simd::InstructionSet::kNeon};
#endif

// Without a display a program that got as far as its window would exit 1.
ChildProcess WithoutDisplay(const char* program, const char* variable, const std::string& value) {
  // Neither display variable gets a value, so that a program cannot reach a window through the
  // other one. The variable under test comes last.
  return ChildProcess(program, ChildProcess::Environment{{"DISPLAY", std::nullopt},
                                                         {"WAYLAND_DISPLAY", std::nullopt},
                                                         {variable, value}});
}

TEST(ProgramSimdSettings, AMalformedValueEndsEveryProgramWithExitCodeTwoBeforeAnyWindow) {
  struct Case {
    const char* variable;
    std::string value;
    std::string message;
  };
  const Case cases[] = {
      {"GRAVITY_SIMD", "", "Error: GRAVITY_SIMD=\"\" is not one of " + std::string(kSimdValues)},
      {"GRAVITY_SIMD", "AVX2", "Error: GRAVITY_SIMD=\"AVX2\" is not one of " + std::string(kSimdValues)},
      {"GRAVITY_SIMD", kOtherArchitectureSet,
       "Error: GRAVITY_SIMD=\"" + std::string(kOtherArchitectureSet) + "\" is not one of " + kSimdValues},
      {"GRAVITY_SIMD", "\x1b[2J\"sse2\"\n",
       "Error: GRAVITY_SIMD=\"\\x1b[2J\\\"sse2\\\"\\x0a\" is not one of " + std::string(kSimdValues)},
      {"GRAVITY_SIMD", std::string(1000, 'a'),
       "Error: GRAVITY_SIMD=\"" + std::string(40, 'a') + "\"... (1000 bytes) is not one of " + kSimdValues},
  };
  for (const char* program_path : kPrograms) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(program_path) + " with " + c.variable + "=" + c.value.substr(0, 30));
      ChildProcess program = WithoutDisplay(program_path, c.variable, c.value);
      EXPECT_EQ(program.Wait(10s), 2);
      EXPECT_EQ(program.Stderr(), c.message + "\n");
    }
  }
}

// GRAVITY_THREADS is read by driftfield alone, whose pair forces share their work: there a
// bad value ends it like a bad GRAVITY_SIMD; the others leave it alone and go on to their
// window.
TEST(ProgramThreadsSetting, AMalformedValueEndsTheProgramThatReadsItOnly) {
  for (const char* program_path : kPrograms) {
    const bool reads_it = std::string(program_path) == DRIFTFIELD_BINARY;
    for (const char* value : {"3", "", "AUTO"}) {
      SCOPED_TRACE(std::string(program_path) + " with GRAVITY_THREADS=" + value);
      ChildProcess program = WithoutDisplay(program_path, "GRAVITY_THREADS", value);
      EXPECT_EQ(program.Wait(10s), reads_it ? 2 : 1);
      const std::string refusal =
          "Error: GRAVITY_THREADS=\"" + std::string(value) + "\" is not auto, 1 or 2\n";
      EXPECT_EQ(program.Stderr() == refusal, reads_it) << program.Stderr();
    }
  }
}

// Each set of this architecture: where this CPU runs it, tribody runs with it; where it does
// not, the program says so and ends before any window.
TEST(ProgramSimdSettings, EachSetRunsWhereTheCpuHasItAndIsRefusedElsewhere) {
  testing_support::XScreen screen(testing_support::TestDisplay());
  std::string runs = "plain";
  for (const simd::InstructionSet set : kArchitectureSets)
    if (simd::CpuRuns(set)) runs += std::string(", ") + simd::SetName(set);
  for (const simd::InstructionSet set : kArchitectureSets) {
    const std::string name = simd::SetName(set);
    SCOPED_TRACE(name);
    ChildProcess program(TRIBODY_BINARY, ChildProcess::Environment{
                                             {"DISPLAY", testing_support::TestDisplay()},
                                             {"WAYLAND_DISPLAY", std::nullopt},
                                             {"GRAVITY_SIMD", name}});
    if (simd::CpuRuns(set)) {
      EXPECT_TRUE(screen.FindWindowByPid(program.pid(), 10s).has_value());
      EXPECT_TRUE(program.Running());
      EXPECT_EQ(program.Stderr(), "");
    } else {
      EXPECT_EQ(program.Wait(10s), 2);
      EXPECT_EQ(program.Stderr(), "Error: GRAVITY_SIMD=\"" + name +
                                      "\" is not an instruction set this CPU runs (" + runs + ")\n");
    }
  }
}

TEST(ProgramSimdSettings, ValidValuesRunEveryProgramAsUsual) {
  testing_support::XScreen screen(testing_support::TestDisplay());
  struct Case {
    const char* program;
    const char* simd;
    const char* threads;
  };
  const Case cases[] = {{TRIBODY_BINARY, "auto", "1"},
                        {DRIFTFIELD_BINARY, "plain", "2"},
                        {DRIFTFIELD_BINARY, "auto", "auto"},
                        {DRIFTFIELD_BINARY, simd::SetName(kArchitectureSets[0]), "2"},
                        {SWARMFALL_BINARY, "plain", "1"},
                        {ORRERY_BINARY, "plain", "2"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.program) + " " + c.simd + " " + c.threads);
    ChildProcess program(c.program, ChildProcess::Environment{
                                        {"DISPLAY", testing_support::TestDisplay()},
                                        {"WAYLAND_DISPLAY", std::nullopt},
                                        {"GRAVITY_SIMD", c.simd},
                                        {"GRAVITY_THREADS", c.threads}});
    EXPECT_TRUE(screen.FindWindowByPid(program.pid(), 10s).has_value());
    EXPECT_TRUE(program.Running());
    EXPECT_EQ(program.Stderr(), "");
  }
}

}  // namespace
