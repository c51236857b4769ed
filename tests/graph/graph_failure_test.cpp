// Plotting without a graphics window, and a run-time error with the window open.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ostream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "graph/graph.hpp"
#include "runtime/fault.hpp"
#include "runtime/program.hpp"
#include "tests/support/x_screen.hpp"
#include "tests/support/xserver.hpp"

namespace {

using namespace std::chrono_literals;

constexpr const char* kNotInGraphicsMode =
    "Error: Not in graphics mode \\(use InitGraph and test GraphResult afterwards\\)\n$";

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

struct NoWindowCase {
  const char* name;
  void (*plot)();  // in the death test's child
  const char* why;  // the line before the report, as a pattern
};

void PrintTo(const NoWindowCase& c, std::ostream* os) { *os << c.name; }

void UseDisplay(const std::string& display) {
  setenv("DISPLAY", display.c_str(), 1);
  unsetenv("WAYLAND_DISPLAY");
}

const NoWindowCase kNoWindowCases[] = {
    {"before_init_graph", [] { graph::PutPixel(0, 0, 15); },
     "Error: no Graph window: InitGraph has not been called\n"},
    {"no_display_named",
     [] {
       unsetenv("DISPLAY");
       unsetenv("WAYLAND_DISPLAY");
       InitAndPlot(graph::kDetect, 0, graph::kGrNotDetected);
     },
     "Error: no Graph window: no display server is named \\(DISPLAY and WAYLAND_DISPLAY are "
     "unset\\)\n"},
    // SDL's start says why itself, at once.
    {"offscreen_driver",
     [] {
       UseDisplay(testing_support::TestDisplay());
       setenv("SDL_VIDEODRIVER", "offscreen", 1);
       InitAndPlot(graph::kDetect, 0, graph::kGrNotDetected);
     },
     "Error: the display cannot be used: SDL chose its 'offscreen' video driver, which shows "
     "no window\n"},
    {"screen_smaller_than_the_mode",
     [] {
       testing_support::XServer small({.width = 640, .height = 480});
       UseDisplay(small.display());
       InitAndPlot(graph::kDriver256, graph::kMode800x600, graph::kGrInvalidMode);
     },
     "Error: no Graph window: the screen, 640 x 480 pixels usable, is too small for the 800 x "
     "600 window plus its frame\n"},
    {"unknown_mode", [] { InitAndPlot(3, 7, graph::kGrInvalidMode); },
     "Error: no Graph window: driver 3, mode 7 is not a mode of this platform\n"},
    {"after_close_graph",
     [] {
       UseDisplay(testing_support::TestDisplay());
       std::int16_t driver = graph::kDriver256, mode = graph::kMode800x600;
       graph::InitGraph(driver, mode, "");
       graph::CloseGraph();
       graph::PutPixel(0, 0, 15);
     },
     "Error: no Graph window: CloseGraph has closed it\n"},
};

class NotInGraphicsMode : public ::testing::TestWithParam<NoWindowCase> {};

// Plotting without a window ends the program with exit code 1 and the platform's report,
// after one line that says why there is no window.
TEST_P(NotInGraphicsMode, ExitsWithCodeOneAfterSayingWhy) {
  const NoWindowCase& c = GetParam();
  // Each case in a process of its own, as ctest runs it: the platform's state is then that
  // of a program that has made no Graph call yet, also when the whole binary runs.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  testing_support::TestDisplay();
  EXPECT_EXIT(c.plot(), ::testing::ExitedWithCode(1), std::string("^") + c.why + kNotInGraphicsMode);
}

INSTANTIATE_TEST_SUITE_P(Table, NotInGraphicsMode, ::testing::ValuesIn(kNoWindowCases),
                         [](const auto& test) { return std::string(test.param.name); });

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
