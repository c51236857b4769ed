// Every program under a Wayland compositor with no X server in its reach: weston nested in
// the test's own Xvfb, where the test reads back what weston shows and presses keys.
#include <chrono>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "platform/graph/palette.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/weston.hpp"
#include "tests/support/x_screen.hpp"
#include "tests/support/xserver.hpp"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::Image;
using testing_support::Rgb;
using testing_support::WaitUntil;

constexpr unsigned long kEscapeKeysym = 0xff1b;
constexpr int kOutputWidth = 1024;
constexpr int kOutputHeight = 768;

struct Sighting {
  const char* program;
  const char* binary;
  std::uint32_t colour;     // one of the colours it draws
  std::size_t at_least;     // pixels of it that must show
};

void PrintTo(const Sighting& s, std::ostream* os) { *os << s.program; }

class WaylandProgram : public ::testing::TestWithParam<Sighting> {
 protected:
  // weston's output, where the program's window shows.
  Image Output() {
    const Image screen = screen_.CaptureScreen();
    Image output{kOutputWidth, kOutputHeight, {}};
    for (int y = 0; y < kOutputHeight; ++y)
      for (int x = 0; x < kOutputWidth; ++x) output.pixels.push_back(screen.at(x, y));
    return output;
  }

  testing_support::XServer x_server_;
  testing_support::XScreen screen_{x_server_.display()};
  testing_support::Weston weston_{x_server_.display(), {kOutputWidth, kOutputHeight}};
};

TEST_P(WaylandProgram, DrawsIntoItsWindowAndKeepsRunning) {
  const Sighting& s = GetParam();
  ChildProcess program(s.binary, weston_.ClientEnvironment());
  EXPECT_TRUE(WaitUntil([&] { return Output().Count(s.colour) >= s.at_least; }, 20s))
      << Output().Count(s.colour) << " pixels of the colour";
  EXPECT_TRUE(program.Running()) << program.Stderr();
  EXPECT_EQ(program.Stderr().find("Error"), std::string::npos) << program.Stderr();
}

INSTANTIATE_TEST_SUITE_P(
    EveryProgram, WaylandProgram,
    ::testing::Values(Sighting{"tribody", TRIBODY_BINARY, graph::kVgaPalette[2], 100},
                      Sighting{"driftfield", DRIFTFIELD_BINARY, graph::kVgaPalette[12], 50},
                      Sighting{"swarmfall", SWARMFALL_BINARY, Rgb(255, 255, 255), 300},
                      Sighting{"orrery", ORRERY_BINARY, Rgb(255, 255, 0), 5}),
    [](const auto& param_info) { return std::string(param_info.param.program); });

class WaylandInput : public WaylandProgram {};

TEST_F(WaylandInput, EscapePressedThroughTheXServerEndsSwarmfall) {
  ChildProcess program(SWARMFALL_BINARY, weston_.ClientEnvironment());
  ASSERT_TRUE(WaitUntil([&] { return Output().Count(Rgb(255, 255, 255)) >= 300; }, 20s));
  weston_.ClickToFocus(kOutputWidth / 2, kOutputHeight / 2);  // swarmfall's window is centred
  screen_.KeyDown(kEscapeKeysym);  // held, as a finger holds it, until the program ends
  const auto exit_code = program.Wait(5s);
  screen_.KeyUp(kEscapeKeysym);
  EXPECT_EQ(exit_code, 0) << program.Stderr();
}

}  // namespace
