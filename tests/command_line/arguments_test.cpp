// The programs' command line, run without any display: --help and --version print and exit
// 0, anything else prints the usage on stderr and exits 2; none of them gets as far as a
// window (which, with no display, would end in exit code 1).
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/child_process.hpp"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;

// One program under test; name must match what it prints, since the expected texts are built from
// it.
struct Program {
  const char* name;
  const char* binary;
  bool seeded;  // reads GRAVITY_SEED
};

const Program kPrograms[] = {{"tribody", TRIBODY_BINARY, false},
                             {"driftfield", DRIFTFIELD_BINARY, true},
                             {"swarmfall", SWARMFALL_BINARY, true},
                             {"orrery", ORRERY_BINARY, false}};

struct Outcome {
  int exit_code;
  std::string out, err;
};

// Runs the program to its end and collects its exit code and both output streams.
Outcome RunWith(const Program& program, const std::vector<std::string>& arguments) {
  ChildProcess child(program.binary, {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}},
                     arguments);
  const auto code = child.Wait(10s);
  // A run that yields no exit code within ten seconds gets -1000, which equals neither 0 nor 2, so
  // the exit code check fails.
  return {code.value_or(-1000), child.Stdout(), child.Stderr()};
}

bool StartsWith(const std::string& text, const std::string& start) {
  // compare clamps the count to the text's length, so a text shorter than start gives false
  // instead of throwing.
  return text.compare(0, start.size(), start) == 0;
}

TEST(CommandLine, HelpDescribesTheProgramOnStdoutAndExitsZero) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    const Outcome run = RunWith(program, {"--help"});
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_TRUE(StartsWith(run.out, "Usage: " + std::string(program.name) +
                                        " [--help | --version]\n\n"))
        << run.out;
    // Only these fragments are required, so the wording around them can change without breaking
    // the test.
    for (const char* part : {"Keys:\n", "Ctrl+C", "Environment:\n", "GRAVITY_SIMD",
                             "GRAVITY_THREADS", "SDL_VIDEODRIVER", "Options:\n", "--version"})
      EXPECT_NE(run.out.find(part), std::string::npos) << part << " in\n" << run.out;
    // Checked in both directions: a seeded program must mention the variable and the others must
    // not.
    EXPECT_EQ(run.out.find("GRAVITY_SEED") != std::string::npos, program.seeded) << run.out;
  }
}

TEST(CommandLine, VersionPrintsTheProjectVersionAndExitsZero) {
  for (const Program& program : kPrograms) {
    SCOPED_TRACE(program.name);
    const Outcome run = RunWith(program, {"--version"});
    EXPECT_EQ(run.exit_code, 0);
    // PROJECT_VERSION is joined to its neighbours as adjacent literals, so it has to be defined as
    // a quoted string.
    EXPECT_EQ(run.out, std::string(program.name) + " (gravity) " PROJECT_VERSION "\n");
    EXPECT_EQ(run.err, "");
  }
}

TEST(CommandLine, AnyOtherArgumentPrintsTheUsageOnStderrAndExitsTwo) {
  struct Case {
    std::vector<std::string> arguments;
    const char* shown;  // how the offending argument is quoted
  };
  // With two arguments the one reported is the first that cannot stand: "extra" after --help, the
  // second option after --version, but "x" when it comes first. In the last case the bytes 1B, 0A
  // and FF must come out as backslash, x and two upper-case hex digits.
  const Case cases[] = {
      {{"--bogus"}, "--bogus"},
      {{"-h"}, "-h"},
      {{""}, ""},
      {{"--help", "extra"}, "extra"},
      {{"--version", "--help"}, "--help"},
      {{"x", "--help"}, "x"},
      {{"\x1b[2J\n\xff"}, "\\x1B[2J\\x0A\\xFF"},  // no terminal controls reach the terminal
  };
  for (const Program& program : kPrograms) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(program.name) + " " + c.shown);
      const Outcome run = RunWith(program, c.arguments);
      EXPECT_EQ(run.exit_code, 2);
      EXPECT_EQ(run.out, "");
      const std::string name = program.name;
      // The whole of stderr is compared, so any additional line fails the test.
      EXPECT_EQ(run.err, name + ": unknown argument \"" + c.shown + "\"\nUsage: " + name +
                             " [--help | --version]\nTry '" + name + " --help' for more.\n");
    }
  }
}

}  // namespace
