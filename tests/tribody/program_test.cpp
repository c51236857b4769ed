// The tribody binary end to end, in a real X server.
#include <chrono>
#include <csignal>
#include <optional>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "platform/graph/palette.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/x_screen.hpp"
#include "tests/support/xserver.hpp"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::WaitUntil;
using testing_support::XScreen;

constexpr const char* kTitle = "Graph window application";

// The main thread going to sleep is taken as the end of the run. An early exit also ends the wait,
// so a crash does not use up the 120 seconds, and the last Running() turns it into false.
bool FinishedItsSteps(ChildProcess& program) {
  return WaitUntil([&] { return !program.Running() || program.MainThreadSleeping(); }, 120s) &&
         program.Running();
}

// tribody running with its window shown.
class TribodyWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    // Without a window the fatal assertion ends SetUp, and GoogleTest then skips the test body, so
    // the bodies can dereference window_ unchecked.
    window_ = screen_.FindWindowByPid(program_.pid(), 10s);
    ASSERT_TRUE(window_.has_value());
    EXPECT_EQ(screen_.TitleOf(*window_), kTitle);
  }

  // Members are built in this order and destroyed in reverse, so the screen connection is there
  // before the program starts and outlives it.
  XScreen screen_{testing_support::TestDisplay()};
  ChildProcess program_{TRIBODY_BINARY, testing_support::TestDisplay()};
  std::optional<testing_support::XWindow> window_;
};

TEST_F(TribodyWindow, DrawsOrbitsInThePaletteThenWaitsForALineAndExitsZero) {
  const std::uint32_t white = graph::kVgaPalette[15];
  // The centre of mass is the last of a step's four points and stays on this pixel, so white here
  // means that at least one step has reached the window.
  ASSERT_TRUE(WaitUntil([&] { return screen_.Capture(*window_).at(482, 367) == white; }, 10s));
  const std::set<std::uint32_t> allowed = {graph::kVgaPalette[0], graph::kVgaPalette[2],
                                           graph::kVgaPalette[3], graph::kVgaPalette[4], white};
  const auto image = screen_.Capture(*window_);
  for (std::uint32_t colour : image.Colours()) EXPECT_TRUE(allowed.count(colour)) << std::hex << colour;
  // Body 1 plots one point a step, so over 100 pixels of its colour mean a trail and not just a
  // starting dot.
  EXPECT_GT(image.Count(graph::kVgaPalette[2]), 100u);

  ASSERT_TRUE(FinishedItsSteps(program_));
  // A program that ends by itself instead of reading its input gets time to do so before the
  // check.
  std::this_thread::sleep_for(200ms);
  EXPECT_TRUE(program_.Running()) << "must wait for a line";
  EXPECT_TRUE(screen_.WindowExists(*window_));
  program_.WriteStdin("\n");
  EXPECT_EQ(program_.Wait(10s), 0);
  EXPECT_EQ(program_.Stderr(), "");
  EXPECT_EQ(program_.Stdout(), "");
}

TEST_F(TribodyWindow, ClosingTheWindowDoesNotEndTheRun) {
  screen_.RequestClose(*window_);
  ASSERT_TRUE(WaitUntil([&] { return !screen_.WindowExists(*window_); }, 5s));
  EXPECT_TRUE(program_.Running());

  program_.CloseStdin();  // end of input counts as the line
  // The steps still go on without the window, and the program reads its input only after them,
  // hence the long limit.
  ASSERT_TRUE(WaitUntil([&] { return !program_.Running(); }, 120s));
  EXPECT_EQ(program_.Wait(0ms), 0);
}

TEST(TribodyProgram, WithoutADisplayItReportsAndExitsOne) {
  ChildProcess program(TRIBODY_BINARY, "");
  EXPECT_EQ(program.Wait(10s), 1);
  EXPECT_EQ(program.Stderr(),
            "Error: no Graph window: no display server is named (DISPLAY and WAYLAND_DISPLAY "
            "are unset)\n"
            "Error: Not in graphics mode (use InitGraph and test GraphResult afterwards)\n");
}

TEST(TribodyProgram, InterruptAndTerminateEndIt) {
  XScreen screen(testing_support::TestDisplay());
  for (int signal : {SIGINT, SIGTERM}) {
    ChildProcess program(TRIBODY_BINARY, testing_support::TestDisplay());
    ASSERT_TRUE(screen.FindWindowByPid(program.pid(), 10s).has_value());
    program.Signal(signal);
    // Death by a signal is expected as its negated number, -15 for SIGTERM, which tells it apart
    // from an ordinary exit code.
    EXPECT_EQ(program.Wait(5s), -signal);
  }
}

}  // namespace
