// What other programs do to a program's window and display: another client destroys the
// window or asks it to close (each kind of window, again and again); the compositor dies
// while the program is still starting; the video driver SDL is told to use cannot show a
// window. None of it may hang a program or end it with an X error.
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/display_loss/programs.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/weston.hpp"
#include "tests/support/x_screen.hpp"
#include "tests/support/xserver.hpp"

namespace {

// A fixed seed for the programs started here, which inherit it: seeded from the clock, they
// would also print their seed on stderr.
[[maybe_unused]] const bool kSeeded = setenv("GRAVITY_SEED", "1", 0) == 0;

using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::WaitUntil;
using testing_support::XScreen;
using testing_support::XWindow;

using display_faults::Account;
using display_faults::EndsWith;
using display_faults::kLost;
using display_faults::Program;

const Program kPrograms[] = {display_faults::kTribody, display_faults::kDriftfield,
                             display_faults::kSwarmfall, display_faults::kOrrery};

// What each kind of program reports when it gets no window.
constexpr const char* kNoGraphics =
    "Error: Not in graphics mode (use InitGraph and test GraphResult afterwards)";
constexpr const char* kNoWindow = "Error: cannot open the window: no usable X11 or Wayland display";

// The report of a program that gets no window: the Graph programs' or the display library's.
std::string NoWindowReport(const Program& program) {
  const std::string name = program.name;
  return name == "tribody" || name == "driftfield" ? kNoGraphics : kNoWindow;
}

enum class Ending { kCloseRequest, kDestroy };

struct GoneCase {
  Program program;
  Ending ending;
};

void PrintTo(const GoneCase& c, std::ostream* os) {
  *os << c.program.name << (c.ending == Ending::kDestroy ? " destroyed" : " closed");
}

class WindowEndedFromOutside : public ::testing::TestWithParam<GoneCase> {};

// True once the program has used `ticks` more clock ticks of processor time: its loop runs.
// (A program stuck waiting for an event about a window that is gone uses none.)
bool KeepsRunning(ChildProcess& program, long ticks) {
  const long before = program.CpuTicks();
  return WaitUntil([&] { return program.CpuTicks() >= before + ticks; }, 10s);
}

// A closed window ends none of the programs: each goes on without it, silently, however
// the window went (a window destroyed by another client makes SDL's next requests on it
// fail, and a wake-up SDL sends to it may arrive after it has gone). Under a window manager,
// as a user's desktop has one: the window is framed, and its frame goes with it. Each kind
// of window is destroyed ten times, since the way SDL gets to know of the end varies from
// run to run (a close request, which SDL sees one way only, three times).
TEST_P(WindowEndedFromOutside, IsAClosedWindowAndTheProgramGoesOn) {
  const GoneCase& c = GetParam();
  testing_support::XServer server({.window_manager = true});
  XScreen screen(server.display());
  const int runs = testing_support::RepeatedRuns(c.ending == Ending::kDestroy ? 10 : 3);
  for (int run = 0; run < runs; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    ChildProcess program(c.program.binary, server.display());
    const std::optional<XWindow> window = screen.FindWindowByPid(program.pid(), 20s);
    ASSERT_TRUE(window.has_value()) << program.Stderr();
    ASSERT_TRUE(WaitUntil([&] { return screen.Capture(*window).Count(c.program.colour) > 0; }, 20s));
    if (c.ending == Ending::kDestroy) {
      screen.Destroy(*window);
    } else {
      screen.RequestClose(*window);
    }
    ASSERT_TRUE(WaitUntil([&] { return !screen.WindowExists(*window); }, 5s));
    EXPECT_TRUE(KeepsRunning(program, 5)) << program.Stderr();
    EXPECT_TRUE(program.Running()) << program.Stderr();
    EXPECT_EQ(program.Stderr(), "");
  }
}

std::vector<GoneCase> GoneCases() {
  std::vector<GoneCase> cases;
  for (const Program& p : kPrograms)
    for (const Ending e : {Ending::kCloseRequest, Ending::kDestroy}) cases.push_back({p, e});
  return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfWindow, WindowEndedFromOutside, ::testing::ValuesIn(GoneCases()),
                         [](const auto& param_info) {
                           return std::string(param_info.param.program.name) +
                                  (param_info.param.ending == Ending::kDestroy ? "_destroyed" : "_closed");
                         });

// A window destroyed just as its program asks the server for a new drawing context on it,
// as SDL does when it rebuilds the window's surface after the window manager has given the
// window its maximised size: tribody's window is destroyed 0 to 9 ms after it appears, the
// moments at which that rebuild comes. tribody goes on every time, silently.
// (gone_window_context_test makes that order by hand, every time.)
TEST(WindowDestroyedWhileItsSurfaceIsRebuilt, TribodyGoesOnEveryTime) {
  testing_support::XServer server({.window_manager = true});
  XScreen screen(server.display());
  const Program& tribody = display_faults::kTribody;
  const int runs = testing_support::RepeatedRuns(50);
  for (int run = 0; run < runs; ++run) {
    const auto gap = std::chrono::milliseconds(run % 10);
    SCOPED_TRACE("run " + std::to_string(run) + ", destroyed " + std::to_string(gap.count()) +
                 " ms after it appeared");
    ChildProcess program(tribody.binary, server.display());
    const std::optional<XWindow> window = screen.FindWindowByPid(program.pid(), 20s);
    ASSERT_TRUE(window.has_value()) << program.Stderr();
    std::this_thread::sleep_for(gap);
    screen.Destroy(*window);
    ASSERT_TRUE(WaitUntil([&] { return !screen.WindowExists(*window); }, 5s));
    EXPECT_TRUE(KeepsRunning(program, 5)) << program.Stderr();
    EXPECT_TRUE(program.Running()) << program.Stderr();
    EXPECT_EQ(program.Stderr(), "");
  }
}

class CompositorKilledWhileStarting : public ::testing::TestWithParam<Program> {};

// The compositor stops answering while the program connects and makes its window, then
// dies: the program ends with the lost-display line and exit code 1 (SDL alone would wait
// for it for ever, spinning).
TEST_P(CompositorKilledWhileStarting, EndsTheProgramWithExitCodeOneAndTheLine) {
  testing_support::XServer server;
  testing_support::Weston weston(server.display());
  weston.Freeze();
  ChildProcess program(GetParam().binary, weston.ClientEnvironment());
  std::this_thread::sleep_for(1s);  // long enough to connect and wait for an answer
  ASSERT_TRUE(program.Running()) << program.Stderr();
  weston.Kill();
  EXPECT_EQ(program.Wait(10s), std::optional<int>(1)) << Account(program);
  EXPECT_TRUE(EndsWith(program.Stderr(), kLost)) << program.Stderr();
}

// Killed at some moment of the start, before the program connects, while it makes its
// window, or once it draws: it ends with exit code 1 and the lost-display line alone, never
// a crash report on a connection that is gone nor SDL's words for a failure it caused. A
// compositor gone before the program reached it was never there for it: then it could not
// be reached, and the program gives its usual report.
TEST_P(CompositorKilledWhileStarting, EndsTheProgramWhateverTheMomentWithTheLineAlone) {
  const std::string never_reached =
      std::string("Error: the display cannot be used: the display server could not be reached\n") +
      NoWindowReport(GetParam()) + "\n";
  testing_support::XServer server;
  for (const auto delay : {0ms, 40ms, 90ms, 200ms, 500ms}) {
    SCOPED_TRACE(std::to_string(delay.count()) + " ms");
    testing_support::Weston weston(server.display());
    ChildProcess::Environment environment = weston.ClientEnvironment();
    environment["SDL_VIDEODRIVER"] = "wayland";
    ChildProcess program(GetParam().binary, environment);
    std::this_thread::sleep_for(delay);
    weston.Kill();
    EXPECT_EQ(program.Wait(10s), std::optional<int>(1)) << Account(program);
    const std::string said = program.Stderr();
    EXPECT_TRUE(said == kLost || said == never_reached) << said;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryProgram, CompositorKilledWhileStarting, ::testing::ValuesIn(kPrograms),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

struct StartCase {
  Program program;
  const char* message;  // the program's own report when it gets no window
};

void PrintTo(const StartCase& c, std::ostream* os) { *os << c.program.name; }

class XServerGoneWhileStarting : public ::testing::TestWithParam<StartCase> {};

// No X server answers at DISPLAY (none was ever there, or it died before the program
// reached it): the program says so in its own words, then gives its usual report, with
// exit code 1. Nothing else may speak: not the Wayland library, probed for a compositor
// nobody named, nor a driver that shows no window, which nobody chose.
TEST_P(XServerGoneWhileStarting, SaysTheDisplayServerCouldNotBeReached) {
  const StartCase& c = GetParam();
  const std::string unreachable =
      std::string("Error: the display cannot be used: the display server could not be reached\n") +
      c.message + "\n";
  const ChildProcess::Environment no_wayland{{"WAYLAND_DISPLAY", std::nullopt},
                                             {"XDG_RUNTIME_DIR", std::nullopt}};
  {
    ChildProcess::Environment environment = no_wayland;
    environment["DISPLAY"] = ":65000";  // no server there
    ChildProcess program(c.program.binary, environment);
    EXPECT_EQ(program.Wait(10s), std::optional<int>(1)) << Account(program);
    EXPECT_EQ(program.Stderr(), unreachable);
  }
  // Killed at some moment of the start: before the program connects, or after, when the
  // loss is the lost display's.
  for (const auto delay : {0ms, 50ms, 150ms, 400ms}) {
    SCOPED_TRACE(std::to_string(delay.count()) + " ms");
    testing_support::XServer server;
    ChildProcess::Environment environment = no_wayland;
    environment["DISPLAY"] = server.display();
    ChildProcess program(c.program.binary, environment);
    std::this_thread::sleep_for(delay);
    server.Kill();
    EXPECT_EQ(program.Wait(10s), std::optional<int>(1)) << Account(program);
    const std::string said = program.Stderr();
    EXPECT_TRUE(said == unreachable || said == kLost) << said;
  }
}

INSTANTIATE_TEST_SUITE_P(GraphAndDisplayPrograms, XServerGoneWhileStarting,
                         ::testing::Values(StartCase{display_faults::kTribody, kNoGraphics},
                                           StartCase{display_faults::kSwarmfall, kNoWindow}),
                         [](const auto& param_info) { return std::string(param_info.param.program.name); });

struct DriverCase {
  Program program;
  const char* driver;
  const char* cause;    // what the first line says, after "cannot be used: "
  const char* message;  // the program's own report
};

void PrintTo(const DriverCase& c, std::ostream* os) { *os << c.program.name << " " << c.driver; }

class UnusableVideoDriver : public ::testing::TestWithParam<DriverCase> {};

// A display is there, but the driver SDL is told to use cannot show it a window: the cause
// comes first, on a line of its own, then the program's usual report.
TEST_P(UnusableVideoDriver, IsNamedBeforeTheProgramsReport) {
  const DriverCase& c = GetParam();
  ChildProcess program(c.program.binary, ChildProcess::Environment{
                                             {"DISPLAY", testing_support::TestDisplay()},
                                             {"WAYLAND_DISPLAY", std::nullopt},
                                             {"SDL_VIDEODRIVER", std::string(c.driver)}});
  program.CloseStdin();
  EXPECT_EQ(program.Wait(10s), std::optional<int>(1)) << Account(program);
  EXPECT_EQ(program.Stderr(), std::string("Error: the display cannot be used: ") + c.cause +
                                  "\n" + c.message + "\n");
}

INSTANTIATE_TEST_SUITE_P(
    GraphAndDisplayPrograms, UnusableVideoDriver,
    ::testing::Values(
        DriverCase{display_faults::kTribody, "bogus", "bogus not available", kNoGraphics},
        DriverCase{display_faults::kTribody, "dummy",
                   "SDL chose its 'dummy' video driver, which shows no window", kNoGraphics},
        DriverCase{display_faults::kSwarmfall, "bogus", "bogus not available", kNoWindow},
        DriverCase{display_faults::kSwarmfall, "offscreen",
                   "SDL chose its 'offscreen' video driver, which shows no window", kNoWindow}),
    [](const auto& param_info) { return std::string(param_info.param.program.name) + "_" + param_info.param.driver; });

}  // namespace
