// Every program under a Wayland compositor with no X server in its reach: weston nested in
// the test's own Xvfb, where the test reads back what weston shows and presses keys.
#include <chrono>
#include <algorithm>
#include <cstdint>
#include <map>
#include <optional>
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

// weston nested in the test's own X server.
class WaylandSession : public ::testing::Test {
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

class WaylandProgram : public WaylandSession, public ::testing::WithParamInterface<Sighting> {};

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

// Which display a program takes when both an X server and a compositor are named, as in a
// GNOME or KDE session: the compositor, natively, unless SDL_VIDEODRIVER says otherwise.
struct DriverChoice {
  const char* name;
  std::optional<std::string> video_driver;  // SDL_VIDEODRIVER, unset when nullopt
  bool on_x11;
};

void PrintTo(const DriverChoice& c, std::ostream* os) { *os << c.name; }

class BothDisplays : public WaylandSession,
                     public ::testing::WithParamInterface<DriverChoice> {};

TEST_P(BothDisplays, TheProgramGoesWhereTheChoiceSays) {
  auto environment = weston_.ClientEnvironment();
  environment["DISPLAY"] = x_server_.display();
  environment["SDL_VIDEODRIVER"] = GetParam().video_driver;
  ChildProcess program(ORRERY_BINARY, environment);
  const auto x_window = screen_.FindWindowByPid(program.pid(), GetParam().on_x11 ? 10s : 3s);
  EXPECT_EQ(x_window.has_value(), GetParam().on_x11);
  if (!GetParam().on_x11) {
    EXPECT_TRUE(WaitUntil([&] { return Output().Count(Rgb(255, 255, 0)) >= 5; }, 20s))
        << "orrery's yellow body does not show in the compositor's output";
  }
  EXPECT_TRUE(program.Running()) << program.Stderr();
}

INSTANTIATE_TEST_SUITE_P(
    Choices, BothDisplays,
    ::testing::Values(DriverChoice{"WaylandByDefault", std::nullopt, false},
                      DriverChoice{"X11WhenAskedFor", std::string("x11"), true},
                      DriverChoice{"WaylandWhenAskedFor", std::string("wayland"), false}),
    [](const auto& param_info) { return std::string(param_info.param.name); });

// A window under a compositor that draws no frames of its own gets libdecor's: a title bar
// right above the client area, as wide as the window, one colour other than the client's,
// with the window's buttons (light pixels) in it.
struct Framed {
  const char* program;
  const char* binary;
  int width;  // of the client area, which is black
};

void PrintTo(const Framed& f, std::ostream* os) { *os << f.program; }

class Decorations : public WaylandSession, public ::testing::WithParamInterface<Framed> {};

// What a screenshot shows of a framed window: the client area's top row (the first of many
// rows that are mostly black, -1 for none), the colour that fills most of the 20 rows above
// it and how many of their pixels have it, and how many pixels there are clearly lighter than
// that colour between its ends (the buttons).
struct Frame {
  int top = -1;
  std::uint32_t bar = 0;
  int bar_pixels = 0;
  int button_pixels = 0;
};

Frame FrameOf(const Image& image, int client_width) {
  const std::uint32_t black = Rgb(0, 0, 0);
  const auto row_count = [&](int y, std::uint32_t colour) {
    int n = 0;
    for (int x = 0; x < image.width; ++x) n += image.at(x, y) == colour;
    return n;
  };
  Frame f;
  for (int y = 0; y + 100 < image.height && f.top < 0; ++y) {
    bool client = true;
    for (int k = 0; k < 100 && client; k += 10)
      client = row_count(y + k, black) >= client_width - 40;
    if (client) f.top = y;
  }
  if (f.top < 20) return f;
  std::map<std::uint32_t, int> band;
  for (int y = f.top - 20; y < f.top; ++y)
    for (int x = 0; x < image.width; ++x) ++band[image.at(x, y)];
  const auto most = std::max_element(band.begin(), band.end(),
                                     [](auto& a, auto& b) { return a.second < b.second; });
  f.bar = most->first;
  f.bar_pixels = most->second;
  const auto channel = [](std::uint32_t c, int shift) {
    return static_cast<int>((c >> shift) & 0xFF);
  };
  int left = image.width, right = 0;
  for (int y = f.top - 20; y < f.top; ++y)
    for (int x = 0; x < image.width; ++x)
      if (image.at(x, y) == f.bar) left = std::min(left, x), right = std::max(right, x);
  for (int y = f.top - 20; y < f.top; ++y)
    for (int x = left; x <= right; ++x) {
      const std::uint32_t c = image.at(x, y);
      bool lighter = true;
      for (int shift : {0, 8, 16})
        lighter = lighter && channel(c, shift) >= channel(f.bar, shift) + 0x30;
      f.button_pixels += lighter;
    }
  return f;
}

TEST_P(Decorations, TheWindowHasATitleBarAboveItsClientArea) {
  const Framed& framed = GetParam();
  auto environment = weston_.ClientEnvironment();
  environment["GRAVITY_SEED"] = "1";
  ChildProcess program(framed.binary, environment);
  // The compositor shows the client area before the decorations are drawn, and may show a
  // half-drawn bar: wait for the whole frame, then say what is missing if it never came.
  const int bar_at_least = 20 * framed.width * 3 / 4;  // of the 20 rows above the client area
  const auto whole = [&](const Frame& f) {
    return f.top >= 20 && f.bar != Rgb(0, 0, 0) && f.bar_pixels >= bar_at_least &&
           f.button_pixels > 10;
  };
  Frame f;
  WaitUntil([&] { return whole(f = FrameOf(Output(), framed.width)); }, 20s);
  ASSERT_GE(f.top, 20) << "no client area, or no room above it";
  EXPECT_NE(f.bar, Rgb(0, 0, 0));
  EXPECT_GE(f.bar_pixels, bar_at_least) << "the band above the client area is not a bar";
  EXPECT_GT(f.button_pixels, 10) << "no buttons in the bar of colour " << std::hex << f.bar;
  EXPECT_EQ(program.Stderr().find("No plugins found"), std::string::npos) << program.Stderr();
}

INSTANTIATE_TEST_SUITE_P(
    GraphAndDisplayPrograms, Decorations,
    ::testing::Values(Framed{"driftfield", DRIFTFIELD_BINARY, 800},
                      Framed{"swarmfall", SWARMFALL_BINARY, 640}),
    [](const auto& param_info) { return std::string(param_info.param.program); });

class WaylandInput : public WaylandSession {};

TEST_F(WaylandInput, EscapePressedThroughTheXServerEndsSwarmfall) {
  ChildProcess program(SWARMFALL_BINARY, weston_.ClientEnvironment());
  ASSERT_TRUE(WaitUntil([&] { return Output().Count(Rgb(255, 255, 255)) >= 300; }, 20s));
  weston_.ClickToFocus(kOutputWidth / 2, kOutputHeight / 2);  // swarmfall's window is centred
  screen_.KeyDown(kEscapeKeysym);  // held, as a finger holds it, until the program ends
  const auto exit_code = program.Wait(5s);
  screen_.KeyUp(kEscapeKeysym);
  EXPECT_EQ(exit_code, 0) << program.Stderr();
}

// A click on the title bar (libdecor's, drawn beside the client area) moves nothing and
// must take nothing away: the window still has the keyboard, and Escape still ends
// swarmfall, without a click into the client area first.
TEST_F(WaylandInput, KeysStillReachSwarmfallAfterAClickOnItsTitleBar) {
  ChildProcess program(SWARMFALL_BINARY, weston_.ClientEnvironment());
  Frame f;
  ASSERT_TRUE(WaitUntil([&] { return (f = FrameOf(Output(), 640)).top >= 20; }, 20s))
      << "no title bar above swarmfall's client area";
  ASSERT_TRUE(WaitUntil([&] { return Output().Count(Rgb(255, 255, 255)) >= 300; }, 20s));
  weston_.ClickToFocus(kOutputWidth / 2 - 100, f.top - 10);  // left of the bar's buttons
  screen_.KeyDown(kEscapeKeysym);
  const auto exit_code = program.Wait(5s);
  screen_.KeyUp(kEscapeKeysym);
  EXPECT_EQ(exit_code, 0) << program.Stderr();
}

}  // namespace
