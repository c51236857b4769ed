// Plotting without a graphics window, and a run-time error with the window open.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include <gtest/gtest.h>

#include "graph/graph.hpp"
#include "runtime/fault.hpp"
#include "runtime/program.hpp"
#include "tests/support/x_screen.hpp"
#include "tests/support/xserver.hpp"

namespace {

using namespace std::chrono_literals;

// Anchored at both ends, so the message must be all that reaches stderr: an extra line from
// InitAndPlot, before or after it, fails the match.
constexpr const char* kNotInGraphicsMode =
    "^Error: Not in graphics mode \\(use InitGraph and test GraphResult afterwards\\)\n$";

// Runs in the child process of a death test. A wrong GraphResult does not stop it, but the line it
// prints breaks the caller's anchored pattern, so the test still fails.
void InitAndPlot(std::int16_t driver, std::int16_t mode, std::int16_t expected_result) {
  graph::InitGraph(driver, mode, "");
  if (graph::GraphResult() != expected_result) std::fputs("unexpected result\n", stderr);
  graph::PutPixel(0, 0, 15);
  std::fputs("survived\n", stderr);
  // Reached only if PutPixel returned; status 0 then fails the expected exit code 1.
  std::_Exit(0);
}

TEST(NotInGraphicsMode, PlottingBeforeInitGraphExitsWithCodeOne) {
  EXPECT_EXIT(graph::PutPixel(0, 0, 15), ::testing::ExitedWithCode(1), kNotInGraphicsMode);
}

TEST(NotInGraphicsMode, NoDisplayMeansNoWindow) {
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        InitAndPlot(graph::kDetect, 0, graph::kGrNotDetected);
      },
      ::testing::ExitedWithCode(1), kNotInGraphicsMode);
}

// The cause comes first, on a line of its own.
TEST(NotInGraphicsMode, AnOffscreenDriverIsNoDisplay) {
  testing_support::TestDisplay();
  EXPECT_EXIT(
      {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        InitAndPlot(graph::kDetect, 0, graph::kGrNotDetected);
      },
      ::testing::ExitedWithCode(1),
      "^Error: the display cannot be used: SDL chose its 'offscreen' video driver, which shows "
      "no window\nError: Not in graphics mode \\(use InitGraph and test GraphResult "
      "afterwards\\)\n$");
}

TEST(NotInGraphicsMode, ScreenTooSmallFor800x600) {
  // Smaller than 800x600 both ways. The server belongs to the parent and outlives the child, and
  // the child's setenv leaves the parent's DISPLAY alone.
  testing_support::XServer small({.width = 640, .height = 480});
  EXPECT_EXIT(
      {
        setenv("DISPLAY", small.display().c_str(), 1);
        InitAndPlot(graph::kDriver256, graph::kMode800x600, graph::kGrInvalidMode);
      },
      ::testing::ExitedWithCode(1), kNotInGraphicsMode);
}

// Asks the X server over a connection of its own. The zero timeout gives a window still closing no
// time to vanish.
void ReportWhetherTheWindowIsGone() {
  testing_support::XScreen screen(testing_support::TestDisplay());
  const bool present = screen.FindWindowByPid(getpid(), 0ms).has_value();
  std::fputs(present ? "window still open\n" : "window gone\n", stderr);
}

// Volatile, so that the division is neither worked out at compile time nor dropped: 0/0 has to
// trap while the program runs.
volatile double zero = 0.0;

// The hook's line has to come last on stderr, after the error report. If the division did not
// trap, the child would leave with status 0 instead of 207.
TEST(RunTimeError, ClosesTheWindowBeforeTheProcessEnds) {
  testing_support::TestDisplay();
  EXPECT_EXIT(
      {
        rt::StartProgram();
        rt::AddExitHook(ReportWhetherTheWindowIsGone);  // runs after the platform's own hook
        std::int16_t driver = graph::kDriver256;
        std::int16_t mode = graph::kMode800x600;
        graph::InitGraph(driver, mode, "");
        testing_support::XScreen screen(testing_support::TestDisplay());
        if (!screen.FindWindowByPid(getpid(), 5s)) std::fputs("no window\n", stderr);
        graph::PutPixel(1, 1, 15);
        zero = zero / zero;
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(207), "^Runtime error 207 at \\$[0-9A-F]{16}\n(.*\n)?window gone\n$");
}

}  // namespace
