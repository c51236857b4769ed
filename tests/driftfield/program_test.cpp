// The driftfield binary end to end, each case in an X server of its own.
#include <chrono>
#include <cmath>
#include <csignal>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "platform/graph/palette.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/clock_seed.hpp"
#include "tests/support/x_screen.hpp"
#include "tests/support/xserver.hpp"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::XScreen;
using testing_support::XServer;

// No seed is given, so the particles differ from run to run; the checks therefore use bounds and
// averages instead of exact pixels.
TEST(DriftfieldProgram, ShowsOnlyTheParticlesInTheirColoursCentredAndWithoutTrails) {
  XServer server;
  XScreen screen(server.display());
  ChildProcess program(DRIFTFIELD_BINARY, server.display());
  const auto window = screen.FindWindowByPid(program.pid(), 10s);
  ASSERT_TRUE(window.has_value());
  // Time for many steps to be drawn, so that a pixel left unerased would show up in the count
  // below.
  std::this_thread::sleep_for(3s);
  ASSERT_TRUE(program.Running());

  const auto image = screen.Capture(*window);
  ASSERT_EQ(image.width, 800);
  ASSERT_EQ(image.height, 600);
  const std::uint32_t black = graph::kVgaPalette[0];
  const std::set<std::uint32_t> allowed = {black, graph::kVgaPalette[9], graph::kVgaPalette[12]};
  for (std::uint32_t colour : image.Colours()) EXPECT_TRUE(allowed.count(colour)) << std::hex << colour;
  EXPECT_GT(image.Count(graph::kVgaPalette[9]), 50u);
  EXPECT_GT(image.Count(graph::kVgaPalette[12]), 50u);

  double sum_x = 0, sum_y = 0;
  std::size_t lit = 0;
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < image.width; ++x) {
      if (image.at(x, y) == black) continue;
      ++lit;
      sum_x += x;
      sum_y += y;
    }
  }
  // There are 21 x 21 = 441 particles of one pixel each. Particles that share a pixel or lie
  // outside the window lower the count, so 441 is a ceiling, not an exact figure.
  EXPECT_LE(lit, 441u) << "trails left behind";
  // Stops the test here on an all-black window, before the divisions by `lit`.
  ASSERT_GT(lit, 0u);
  // Each step moves the mean position back to the origin, which maps to (400, 300). The 10 pixels
  // of slack, one field length, allow for shared pixels and particles out of view.
  EXPECT_NEAR(sum_x / static_cast<double>(lit), 400, 10);
  EXPECT_NEAR(sum_y / static_cast<double>(lit), 300, 10);
  EXPECT_EQ(program.Stdout(), "");
  EXPECT_TRUE(testing_support::IsClockSeedLine(program.Stderr())) << program.Stderr();
}

TEST(DriftfieldProgram, OnAScreenTooSmallForTheModeItReportsAndExitsOne) {
  XServer server({.width = 640, .height = 480});
  // With WAYLAND_DISPLAY unset, a compositor in the tester's own session cannot take the window
  // instead of the small X screen.
  ChildProcess program(DRIFTFIELD_BINARY, {{"DISPLAY", server.display()},
                                            {"WAYLAND_DISPLAY", std::nullopt},
                                            {"GRAVITY_SEED", "7"}});  // no clock seed to print
  EXPECT_EQ(program.Wait(10s), 1);
  EXPECT_EQ(program.Stderr(),
            "Error: no Graph window: the screen, 640 x 480 pixels usable, is too small for the "
            "800 x 600 window plus its frame\n"
            "Error: Not in graphics mode (use InitGraph and test GraphResult afterwards)\n");
  EXPECT_EQ(program.Stdout(), "");
}

TEST(DriftfieldProgram, InterruptAndTerminateEndIt) {
  XServer server;
  XScreen screen(server.display());
  for (int signal : {SIGINT, SIGTERM}) {
    ChildProcess program(DRIFTFIELD_BINARY, server.display());
    // The signal waits for the window, so it reaches a program that is past its start.
    ASSERT_TRUE(screen.FindWindowByPid(program.pid(), 10s).has_value());
    program.Signal(signal);
    // A negative result means death by that signal, -2 for SIGINT and -15 for SIGTERM, as opposed
    // to an exit code such as the 1 above.
    EXPECT_EQ(program.Wait(5s), -signal);
  }
}

}  // namespace
