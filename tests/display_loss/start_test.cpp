// Which display a program starts on when what the environment names does not all answer,
// and what it says when none does: a compositor named but not there leaves the program to
// the X server, and a start that finds no display is told in the program's words alone,
// never in those of a library underneath.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/display_loss/programs.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/x_screen.hpp"
#include "tests/support/xserver.hpp"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::XScreen;

using display_faults::Account;
using display_faults::Program;

constexpr const char* kUnreachable =
    "Error: the display cannot be used: the display server could not be reached\n";
constexpr const char* kNoGraphics =
    "Error: Not in graphics mode (use InitGraph and test GraphResult afterwards)\n";
constexpr const char* kNoWindow = "Error: cannot open the window: no usable X11 or Wayland display\n";

// A runtime directory of the test's own, where no compositor listens.
class EmptyRuntimeDir {
 public:
  EmptyRuntimeDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "gravity-runtime-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~EmptyRuntimeDir() { std::filesystem::remove_all(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

ChildProcess::Environment Seeded(ChildProcess::Environment environment) {
  environment["GRAVITY_SEED"] = "1";  // seeded from the clock, it would say so on stderr
  environment.try_emplace("SDL_VIDEODRIVER", std::nullopt);  // unset unless a case names it
  return environment;
}

class StaleWaylandDisplay : public ::testing::TestWithParam<Program> {};

// A WAYLAND_DISPLAY left over from a session that has ended (after an ssh login, or a
// crashed desktop), with an X server that works: the window opens there, silently.
TEST_P(StaleWaylandDisplay, TheWindowOpensOnTheXServer) {
  testing_support::XServer server;
  XScreen screen(server.display());
  const EmptyRuntimeDir runtime_dir;
  ChildProcess program(GetParam().binary,
                       Seeded({{"DISPLAY", server.display()},
                               {"WAYLAND_DISPLAY", "wayland-left-over"},
                               {"XDG_RUNTIME_DIR", runtime_dir.path()}}));
  EXPECT_TRUE(screen.FindWindowByPid(program.pid(), 20s).has_value()) << Account(program);
  EXPECT_TRUE(program.Running()) << Account(program);
  EXPECT_EQ(program.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(GraphAndDisplayPrograms, StaleWaylandDisplay,
                         ::testing::Values(display_faults::kTribody, display_faults::kOrrery),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A start where nothing named answers. `runtime_dir`: XDG_RUNTIME_DIR is the test's own
// empty directory (true) or as `environment` says.
struct Unreachable {
  const char* name;
  ChildProcess::Environment environment;
  bool runtime_dir = false;
};

struct UnreachableCase {
  Unreachable start;
  Program program;
  const char* report;  // the program's own line when it gets no window
};

void PrintTo(const UnreachableCase& c, std::ostream* os) { *os << c.start.name << " " << c.program.name; }

class NothingAnswers : public ::testing::TestWithParam<UnreachableCase> {};

// The line for an unreachable display, then the program's report, exit code 1: nothing
// else (no lost connection, which was never made; no complaint of libwayland's).
TEST_P(NothingAnswers, TheProgramSaysSoInItsOwnWordsAlone) {
  const UnreachableCase& c = GetParam();
  const EmptyRuntimeDir runtime_dir;
  ChildProcess::Environment environment = Seeded(c.start.environment);
  if (c.start.runtime_dir) environment["XDG_RUNTIME_DIR"] = runtime_dir.path();
  ChildProcess program(c.program.binary, environment);
  program.CloseStdin();
  EXPECT_EQ(program.Wait(10s), std::optional<int>(1)) << Account(program);
  EXPECT_EQ(program.Stderr(), std::string(kUnreachable) + c.report);
}

std::vector<UnreachableCase> UnreachableCases() {
  const Unreachable starts[] = {
      {"StaleWaylandDisplayAlone",
       {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", "wayland-left-over"}}, true},
      {"NoRuntimeDir",
       {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", std::nullopt}}},
      {"RelativeRuntimeDir",
       {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", "run/user"}}},
      {"NoRuntimeDirNorXServer",
       {{"DISPLAY", ":65000"}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", std::nullopt}}},
      {"WaylandNamedWithoutRuntimeDir",
       {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", "wayland-0"}, {"XDG_RUNTIME_DIR", std::nullopt},
        {"SDL_VIDEODRIVER", "wayland"}}},
  };
  std::vector<UnreachableCase> cases;
  for (const Unreachable& start : starts) {
    cases.push_back({start, display_faults::kTribody, kNoGraphics});
    cases.push_back({start, display_faults::kSwarmfall, kNoWindow});
  }
  return cases;
}

INSTANTIATE_TEST_SUITE_P(Starts, NothingAnswers, ::testing::ValuesIn(UnreachableCases()),
                         [](const auto& param_info) {
                           return std::string(param_info.param.start.name) + "_" +
                                  param_info.param.program.name;
                         });

class XServerAtItsLimit : public ::testing::TestWithParam<UnreachableCase> {};

// An X server that takes no more clients: the program says it was refused and why, in its
// own line, then gives its report; the libraries under it say nothing.
TEST_P(XServerAtItsLimit, TheRefusalIsToldInTheProgramsLineAlone) {
  const UnreachableCase& c = GetParam();
  testing_support::XServer server({.max_clients = 64});
  const testing_support::ClientsToTheLimit clients(server.display());
  ASSERT_GT(clients.count(), 10u) << "the server took too few clients to be at its limit";
  ChildProcess program(c.program.binary, Seeded({{"DISPLAY", server.display()},
                                                 {"WAYLAND_DISPLAY", std::nullopt}}));
  program.CloseStdin();
  EXPECT_EQ(program.Wait(10s), std::optional<int>(1)) << Account(program);
  EXPECT_EQ(program.Stderr(),
            std::string("Error: the display cannot be used: the X server refused the connection: "
                        "Maximum number of clients reached\n") + c.report);
}

INSTANTIATE_TEST_SUITE_P(GraphAndDisplayPrograms, XServerAtItsLimit,
                         ::testing::Values(UnreachableCase{{"AtItsLimit", {}}, display_faults::kTribody, kNoGraphics},
                                           UnreachableCase{{"AtItsLimit", {}}, display_faults::kSwarmfall, kNoWindow}),
                         [](const auto& param_info) { return std::string(param_info.param.program.name); });

}  // namespace
