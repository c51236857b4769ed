// The orrery binary end to end, in a real X server.
#include <chrono>
#include <csignal>
#include <set>
#include <thread>

#include <gtest/gtest.h>

#include "orrery/screen.hpp"
#include "orrery/simulation.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/x_screen.hpp"
#include "tests/support/xserver.hpp"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::Image;
using testing_support::Rgb;
using testing_support::WaitUntil;
using testing_support::XScreen;

constexpr std::uint32_t kRed = Rgb(255, 0, 0);
constexpr std::uint32_t kGreen = Rgb(0, 128, 0);
constexpr std::uint32_t kYellow = Rgb(255, 255, 0);
constexpr std::uint32_t kWhite = Rgb(255, 255, 255);

// The frame-rate digits are redrawn over one another here, and bodies flung out of the
// system are plotted on the edges, in black for the two massless ones.
bool InTextBoxOrOnEdge(int x, int y) {
  // Positions are clamped to 0..800, while the last pixel column is 799, hence >= 799.
  return (x < 64 && y < 20) || x == 0 || y == 0 || x >= 799 || y >= 799;
}

struct Plotted {
  int x, y;
  std::uint32_t colour;
};

// The pixels of the first frame, from the simulation module itself.
std::vector<Plotted> FirstFramePixels() {
  // Takes the place of the screen: SetPixel is all that DrawObj needs of it.
  struct Recorder {
    std::vector<Plotted> pixels;
    void SetPixel(std::int32_t x, std::int32_t y, std::uint32_t c) {
      // Swaps the red and blue bytes to match captured pixels: 0x0000FF, red in the simulation,
      // becomes 0xFF0000.
      pixels.push_back({x, y, ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF)});
    }
  } recorder;
  orrery::SetBodies();
  // The program plots only after a frame's sub-steps, so the starting positions themselves are not
  // expected. This moves the test process's own bodies, not those of the running program.
  orrery::RunSubSteps();
  for (int i = -1; i <= 4; ++i) orrery::DrawObj(orrery::OBJA[i], recorder);
  return recorder.pixels;
}

class OrreryProgram : public ::testing::Test {
 protected:
  // Yellow can only come from a body, as the frame-rate text is white. On a timeout the last
  // capture is returned as it is, and the caller's checks have to catch it.
  Image CaptureOnceDrawn() {
    Image image;
    WaitUntil(
        [&] {
          image = screen_.Capture(window_);
          return image.Count(kYellow) > 0;
        },
        10s);
    return image;
  }

  XScreen screen_{testing_support::TestDisplay()};
  ChildProcess program_{ORRERY_BINARY, testing_support::TestDisplay()};
  // Must stay the last member: members are initialised in order of declaration, and this one uses
  // both screen_ and program_. It is 0 if no window appears, which each test checks first.
  testing_support::XWindow window_ = screen_.FindWindowByPid(program_.pid(), 10s).value_or(0);
};

TEST_F(OrreryProgram, LeavesTrailsInItsFourColoursThatAreNeverCleared) {
  ASSERT_NE(window_, 0u);
  EXPECT_EQ(screen_.GeometryOf(window_).width, 800);
  const Image before = CaptureOnceDrawn();
  const std::set<std::uint32_t> allowed = {0, kRed, kGreen, kYellow, kWhite};
  for (std::uint32_t colour : before.Colours()) EXPECT_TRUE(allowed.count(colour)) << std::hex << colour;
  for (std::uint32_t colour : {kRed, kGreen, kYellow, kWhite}) EXPECT_GT(before.Count(colour), 0u);

  std::this_thread::sleep_for(1s);
  const Image after = screen_.Capture(window_);
  int lost = 0;
  for (int y = 0; y < before.height; ++y)
    for (int x = 0; x < before.width; ++x)
      if (before.at(x, y) != 0 && after.at(x, y) == 0 && !InTextBoxOrOnEdge(x, y)) ++lost;
  EXPECT_LE(lost, 2) << "only the massless bodies, plotted in black, may blot out a trail";
  // Trails must also have grown: more lit pixels after a second than before.
  EXPECT_GT(after.pixels.size() - after.Count(0), before.pixels.size() - before.Count(0));
}

TEST_F(OrreryProgram, ItsFirstFrameIsTheSimulationsFirstPlottedPositions) {
  ASSERT_NE(window_, 0u);
  const Image image = CaptureOnceDrawn();
  // The capture may come some frames late, but trails stay, so the first positions should still be
  // lit. Red and green bodies need only be lit there; yellow and white must match exactly.
  for (const Plotted& p : FirstFramePixels()) {
    if (p.colour == 0) continue;  // the massless bodies, black on black
    EXPECT_NE(image.at(p.x, p.y), 0u) << p.x << ", " << p.y;
    if (p.colour == kYellow || p.colour == kWhite) {
      EXPECT_EQ(image.at(p.x, p.y), p.colour);
    }
  }
}

TEST_F(OrreryProgram, ClosingTheWindowLeavesItRunningAndTerminateEndsIt) {
  ASSERT_NE(window_, 0u);
  screen_.RequestClose(window_);
  ASSERT_TRUE(WaitUntil([&] { return !screen_.WindowExists(window_); }, 5s));
  // Time for a program that would end with its window to do so.
  std::this_thread::sleep_for(500ms);
  EXPECT_TRUE(program_.Running());
  program_.Signal(SIGTERM);
  // Negative means ended by that signal, not by an exit of its own.
  EXPECT_EQ(program_.Wait(5s), -SIGTERM);
}

}  // namespace
