// The swarmfall binary end to end, in a real X server.
#include <chrono>
#include <csignal>
#include <thread>

#include <gtest/gtest.h>

#include "tests/support/child_process.hpp"
#include "tests/support/clock_seed.hpp"
#include "tests/support/x_screen.hpp"
#include "tests/support/xserver.hpp"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::Image;
using testing_support::Rgb;
using testing_support::WaitUntil;
using testing_support::XScreen;

constexpr std::uint32_t kWhite = Rgb(255, 255, 255);
constexpr unsigned long kEscapeKeysym = 0xff1b;
constexpr int kTextBoxWidth = 48;
constexpr int kTextBoxHeight = 16;

std::size_t WhiteIn(const Image& image, int x0, int y0, int x1, int y1) {
  std::size_t count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) count += image.at(x, y) == kWhite;
  return count;
}

class SwarmfallProgram : public ::testing::Test {
 protected:
  XScreen screen_{testing_support::TestDisplay()};
  ChildProcess program_{SWARMFALL_BINARY, testing_support::TestDisplay()};
  testing_support::XWindow window_ = screen_.FindWindowByPid(program_.pid(), 10s).value_or(0);
};

TEST_F(SwarmfallProgram, ShowsWhiteDiscsOnBlackWithTheFrameRateTopLeft) {
  ASSERT_NE(window_, 0u);
  const auto client = screen_.GeometryOf(window_);
  EXPECT_EQ(client.width, 640);
  EXPECT_EQ(client.height, 640);

  Image image;
  ASSERT_TRUE(WaitUntil(
      [&] {
        image = screen_.Capture(window_);
        return WhiteIn(image, 0, 0, kTextBoxWidth, kTextBoxHeight) > 0;
      },
      10s));
  EXPECT_EQ(image.Count(0) + image.Count(kWhite), image.pixels.size());
  // At least one whole disc of radius 10 (about 300 pixels) lies outside the digits' box.
  const std::size_t outside_text =
      image.Count(kWhite) - WhiteIn(image, 0, 0, kTextBoxWidth, kTextBoxHeight);
  EXPECT_GT(outside_text, 300u);
}

TEST_F(SwarmfallProgram, EscapeEndsItWithExitCodeZero) {
  ASSERT_NE(window_, 0u);
  const auto client = screen_.GeometryOf(window_);
  // Other tests' windows may cover this one: give it the keyboard, as a click would.
  screen_.MovePointer(client.x + 320, client.y + 320);
  screen_.Focus(window_);
  ASSERT_TRUE(program_.Running());
  // Held like a finger would hold it: a frame's drain must end on the key-down itself.
  screen_.KeyDown(kEscapeKeysym);
  const auto exit_code = program_.Wait(5s);
  screen_.KeyUp(kEscapeKeysym);
  EXPECT_EQ(exit_code, 0);
  EXPECT_TRUE(testing_support::IsClockSeedLine(program_.Stderr())) << program_.Stderr();
}

TEST_F(SwarmfallProgram, ClosingTheWindowLeavesItRunning) {
  ASSERT_NE(window_, 0u);
  screen_.RequestClose(window_);
  ASSERT_TRUE(WaitUntil([&] { return !screen_.WindowExists(window_); }, 5s));
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(program_.Running());
  program_.Signal(SIGTERM);
  EXPECT_EQ(program_.Wait(5s), -SIGTERM);
}

TEST(SwarmfallWithoutDisplay, ReportsAndExitsOne) {
  ChildProcess program(SWARMFALL_BINARY, "");
  EXPECT_EQ(program.Wait(10s), 1);
  EXPECT_NE(program.Stderr(), "");
}

}  // namespace
