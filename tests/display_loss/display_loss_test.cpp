// The display server goes away under a running program: the X server killed, or the
// Wayland compositor. Each program must end on its own with exit code 1 and one line on
// stderr; never a signal death, never running on unseen. Each case runs ten times, since a
// race shows only now and then.
#include <chrono>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "tests/display_loss/programs.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/weston.hpp"
#include "tests/support/x_screen.hpp"
#include "tests/support/xserver.hpp"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::WaitUntil;

using display_faults::Account;
using display_faults::EndsWith;
using display_faults::kLost;
using display_faults::Program;

const int kRuns = testing_support::RepeatedRuns(10);

const auto kPrograms = ::testing::Values(display_faults::kTribody, display_faults::kDriftfield,
                                         display_faults::kSwarmfall);

std::string NameOf(const ::testing::TestParamInfo<Program>& info) { return info.param.name; }

// A fixed seed: a program seeded from the clock would also print its seed on stderr.
ChildProcess::Environment Seeded(ChildProcess::Environment environment) {
  environment["GRAVITY_SEED"] = "1";
  return environment;
}

// How many pixels of `colour` the X screen shows (weston's own panel and background may
// show some).
std::size_t CountOnScreen(const std::string& display, std::uint32_t colour) {
  testing_support::XScreen screen(display);  // closed before the server goes
  return screen.CaptureScreen().Count(colour);
}

// True once the program draws: its colour shows on the X screen (in the program's window, or
// in weston's output) that much more than before the program started. Killing the
// compositor while SDL still waits for it to configure a new window is another matter:
// SDL 2.26 then waits forever.
bool Draws(const std::string& display, const Program& program, std::size_t before) {
  return WaitUntil(
      [&] { return CountOnScreen(display, program.colour) >= before + program.pixels; }, 20s);
}

class XServerKilled : public ::testing::TestWithParam<Program> {};

TEST_P(XServerKilled, EndsTheProgramWithExitCodeOneAndOneLine) {
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    testing_support::XServer server;
    ChildProcess program(GetParam().binary, Seeded({{"DISPLAY", server.display()},
                                                    {"WAYLAND_DISPLAY", std::nullopt}}));
    ASSERT_TRUE(Draws(server.display(), GetParam(), 0));
    server.Kill();
    EXPECT_EQ(program.Wait(10s), std::optional<int>(1)) << Account(program);
    EXPECT_EQ(program.Stderr(), kLost);
  }
}

INSTANTIATE_TEST_SUITE_P(EveryGraphAndDisplayProgram, XServerKilled, kPrograms, NameOf);

class CompositorKilled : public ::testing::TestWithParam<Program> {};

TEST_P(CompositorKilled, EndsTheProgramWithExitCodeOneAndTheMessageLast) {
  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    testing_support::XServer server;
    testing_support::Weston weston(server.display());
    const std::size_t before = CountOnScreen(server.display(), GetParam().colour);
    ChildProcess program(GetParam().binary, Seeded(weston.ClientEnvironment()));
    ASSERT_TRUE(Draws(server.display(), GetParam(), before));
    weston.Kill();
    EXPECT_EQ(program.Wait(10s), std::optional<int>(1)) << Account(program);
    EXPECT_TRUE(EndsWith(program.Stderr(), kLost)) << program.Stderr();
  }
}

INSTANTIATE_TEST_SUITE_P(EveryGraphAndDisplayProgram, CompositorKilled, kPrograms, NameOf);

}  // namespace
