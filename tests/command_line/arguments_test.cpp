// The programs' command line, run without any display: --help and --version print and exit
// 0, anything else prints the usage on stderr and exits 2; none of them gets as far as a
// window (which, with no display, would end in exit code 1). The examples answer the same.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/child_process.hpp"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;

struct Program {
  const char* name;
  const char* binary;
  bool seeded;   // reads GRAVITY_SEED
  bool kernels;  // reads GRAVITY_SIMD
  bool shared;   // reads GRAVITY_THREADS: a kernel shares its work between threads
  bool example;  // written on the installed libraries alone: names GRAVITY_SIMD in its own words
};

const Program kPrograms[] = {{"tribody", TRIBODY_BINARY, false, true, false, false},
                             {"driftfield", DRIFTFIELD_BINARY, true, true, true, false},
                             {"swarmfall", SWARMFALL_BINARY, true, true, false, false},
                             {"orrery", ORRERY_BINARY, false, true, false, false},
                             {"showcase", SHOWCASE_BINARY, false, true, false, true},
                             {"lissajous", LISSAJOUS_BINARY, false, false, false, true}};

// The GRAVITY_SIMD values of this build's architecture, as the help names them.
#if defined(__x86_64__)
constexpr const char* kSimdValues = "auto, plain, sse2, avx, avx2 or avx512: ";
#elif defined(__aarch64__)
constexpr const char* kSimdValues = "auto, plain or neon: ";
#endif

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
    for (const char* part : {"Keys:\n", "Environment:\n", "SDL_VIDEODRIVER", "Options:\n",
                             "--version"})
      EXPECT_NE(run.out.find(part), std::string::npos) << part << " in\n" << run.out;
    EXPECT_EQ(run.out.find("GRAVITY_SEED") != std::string::npos, program.seeded) << run.out;
    EXPECT_EQ(run.out.find("GRAVITY_SIMD") != std::string::npos, program.kernels) << run.out;
    EXPECT_EQ(run.out.find(kSimdValues) != std::string::npos, program.kernels && !program.example)
        << run.out;
    EXPECT_EQ(run.out.find("GRAVITY_THREADS") != std::string::npos, program.shared) << run.out;
    EXPECT_EQ(run.out.find("auto, 1 or 2: ") != std::string::npos, program.shared) << run.out;
    EXPECT_EQ(RunWith(program, {"-h"}).out, run.out) << "-h is --help";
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
    std::string shown;  // how the offending argument is quoted
  };
  const std::string huge(131071, 'a');
  const Case cases[] = {
      {{"--bogus"}, "\"--bogus\""},
      {{"-help"}, "\"-help\""},
      {{"-h", "extra"}, "\"extra\""},
      {{""}, "\"\""},
      {{"--help", "extra"}, "\"extra\""},
      {{"--version", "--help"}, "\"--help\""},
      {{"x", "--help"}, "\"x\""},
      {{"\x1b[2J\n\xff"}, "\"\\x1b[2J\\x0a\\xff\""},  // no terminal controls reach the terminal
      {{huge}, "\"" + std::string(40, 'a') + "\"... (131071 bytes)"},  // cut, as settings are
  };
  for (const Program& program : kPrograms) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(program.name) + " " + c.shown.substr(0, 60));
      const Outcome run = RunWith(program, c.arguments);
      EXPECT_EQ(run.exit_code, 2);
      EXPECT_EQ(run.out, "");
      const std::string name = program.name;
      EXPECT_EQ(run.err, name + ": unknown argument " + c.shown + "\nUsage: " + name +
                             " [--help | --version]\nTry '" + name + " --help' for more.\n");
    }
  }
}

// Runs the program with stdout a pipe that nobody reads any more (its reader has gone, as
// `head -c1` goes after its first byte), with SIGPIPE as a shell leaves it.
Outcome RunIntoAClosedPipe(const Program& program, const char* option) {
  int out[2], err[2];
  if (pipe(out) != 0 || pipe(err) != 0) return {-1000, "", "no pipe"};
  close(out[0]);
  const pid_t pid = fork();
  if (pid == 0) {
    std::signal(SIGPIPE, SIG_DFL);
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    dup2(out[1], STDOUT_FILENO);
    dup2(err[1], STDERR_FILENO);
    execl(program.binary, program.binary, option, static_cast<char*>(nullptr));
    _exit(127);
  }
  close(out[1]);
  close(err[1]);
  std::string said;
  char buffer[4096];
  for (ssize_t n; (n = read(err[0], buffer, sizeof buffer)) > 0;) said.append(buffer, n);
  close(err[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status), "", said};
}

// Runs the program with stdout on /dev/full.
Outcome RunIntoAFullDisk(const Program& program, const char* option) {
  const std::string command = std::string(program.binary) + " " + option + " >/dev/full";
  ChildProcess child("/bin/sh", {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}},
                     {"-c", command});
  const auto code = child.Wait(10s);
  return {code.value_or(-1000), "", child.Stderr()};
}

// A help or version that cannot be written is an error, not a silent success nor a death
// by signal: exit code 1 and the reason.
TEST(CommandLine, AHelpThatCannotBeWrittenIsReportedWithExitCodeOne) {
  struct Sink {
    Outcome (*run)(const Program&, const char*);
    const char* reason;
  };
  const Sink sinks[] = {{RunIntoAFullDisk, "No space left on device"},
                        {RunIntoAClosedPipe, "Broken pipe"}};
  for (const Sink& sink : sinks) {
    for (const Program& program : kPrograms) {
      for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(std::string(program.name) + " " + option + ", " + sink.reason);
        const Outcome run = sink.run(program, option);
        EXPECT_EQ(run.exit_code, 1);
        EXPECT_EQ(run.err, std::string(program.name) + ": cannot write to stdout: " +
                               sink.reason + "\n");
      }
    }
  }
}

}  // namespace
