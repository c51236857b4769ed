// Programs built outside the tree against the installed package (build_consumers.sh), run
// in an X server of their own: they show their pixels.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "platform/graph/palette.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/x_screen.hpp"
#include "tests/support/xserver.hpp"

namespace {

using namespace std::chrono_literals;
using testing_support::ChildProcess;
using testing_support::Image;
using testing_support::Rgb;
using testing_support::XScreen;
using testing_support::XServer;

const std::string kWork = PACKAGE_WORK_DIR;

// A program built against the installed package, run in an X server of its own.
struct InServer {
  explicit InServer(const std::string& path) : program(kWork + path, server.display()) {}
  XServer server;
  XScreen screen{server.display()};
  ChildProcess program;
};

TEST(InstalledPackage, ShowcaseBuiltWithFindPackageDrawsItsBarsAndEndsOnEscape) {
  InServer run("/showcase-build/showcase");
  XScreen& screen = run.screen;
  ChildProcess& program = run.program;
  const auto window = screen.FindWindowByPid(program.pid(), 10s);
  ASSERT_TRUE(window.has_value()) << program.Stderr();

  // The six bars, 90 x 40 from (20 + 100 i, 20), in RED, ORANGE, GOLD, LIME, SKYBLUE and
  // AMETHYST, on MIDNIGHTBLUE.
  const std::uint32_t bars[] = {Rgb(255, 0, 0),     Rgb(255, 165, 0),  Rgb(255, 215, 0),
                                Rgb(0, 255, 0),     Rgb(135, 206, 235), Rgb(153, 102, 204)};
  // The window shows the background before the first frame: wait for the frame.
  Image image;
  testing_support::WaitUntil(
      [&] {
        image = screen.Capture(*window);
        return image.at(20, 20) == bars[0];
      },
      10s);
  EXPECT_EQ(image.at(5, 5), Rgb(25, 25, 112));
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(image.at(20 + i * 100, 20), bars[i]) << i;
    EXPECT_EQ(image.at(109 + i * 100, 59), bars[i]) << i;
  }

  screen.Focus(*window);
  screen.PressKey(0xff1b);  // XK_Escape
  EXPECT_EQ(program.Wait(10s), 0);
  EXPECT_EQ(program.Stderr(), "");
}

TEST(InstalledPackage, LissajousBuiltWithFindPackagePlotsItsFigureUnderItsTitleAndEndsOnEnter) {
  InServer run("/lissajous-build/lissajous");
  XScreen& screen = run.screen;
  ChildProcess& program = run.program;
  const auto window = screen.FindWindowByPid(program.pid(), 10s);
  ASSERT_TRUE(window.has_value()) << program.Stderr();
  EXPECT_EQ(screen.TitleOf(*window), "lissajous");

  // The first turns' colours (palette entries 1, 2, 3) show on black, and only the figure's
  // frame is lit: x within 400 +- 350, y within 300 +- 250.
  Image image;
  testing_support::WaitUntil(
      [&] {
        image = screen.Capture(*window);
        return image.Count(graph::kVgaPalette[3]) > 100;
      },
      10s);
  ASSERT_EQ(image.width, 800);
  for (int entry = 1; entry <= 3; ++entry)
    EXPECT_GT(image.Count(graph::kVgaPalette[entry]), 100u) << entry;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      if (x < 50 || x > 750 || y < 50 || y > 550) {
        ASSERT_EQ(image.at(x, y), graph::kVgaPalette[0]) << x << ", " << y;
      }

  program.WriteStdin("\n");
  EXPECT_EQ(program.Wait(10s), 0);
  EXPECT_EQ(program.Stdout(), "Press Enter to end.\n");
  EXPECT_EQ(program.Stderr(), "");
}

// The band plot.cpp draws: rows 100 to 109, the even columns 100 to 300 in yellow.
void ExpectBandOnEvenColumns(const Image& image) {
  const std::uint32_t yellow = graph::kVgaPalette[14];
  const std::uint32_t black = graph::kVgaPalette[0];
  for (int y = 99; y <= 110; ++y) {
    for (int x = 98; x <= 302; ++x) {
      const bool lit = y >= 100 && y < 110 && x >= 100 && x <= 300 && x % 2 == 0;
      ASSERT_EQ(image.at(x, y), lit ? yellow : black) << "x " << x << ", y " << y;
    }
  }
}

class PkgConfigProgram : public testing::TestWithParam<const char*> {};

TEST_P(PkgConfigProgram, RoundsHalvesToEvenAsTheLibraryDoes) {
  InServer run(std::string("/plot") + GetParam());
  XScreen& screen = run.screen;
  ChildProcess& program = run.program;
  const auto window = screen.FindWindowByPid(program.pid(), 10s);
  ASSERT_TRUE(window.has_value()) << program.Stderr();

  Image image;
  testing_support::WaitUntil(
      [&] {
        image = screen.Capture(*window);
        return image.at(300, 109) == graph::kVgaPalette[14];
      },
      10s);
  ASSERT_EQ(image.width, 800);
  ExpectBandOnEvenColumns(image);

  program.CloseStdin();
  EXPECT_EQ(program.Wait(10s), 0);
  EXPECT_EQ(program.Stderr(), "");
}

INSTANTIATE_TEST_SUITE_P(BuildFlags, PkgConfigProgram, testing::Values("-O2", "-Ofast"),
                         [](const auto& param) {
                           return std::string(param.param[2] == '2' ? "Default" : "Ofast");
                         });

}  // namespace
