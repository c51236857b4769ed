#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orrery/program.hpp"
#include "tests/support/recording_screen.hpp"

namespace orrery {
namespace {

using testing_support::Pixel;

// The orrery's frames report 61 frames a second.
struct RecordingScreen : testing_support::RecordingScreen {
  RecordingScreen() { fps = 61; }
};

struct PlotCase {
  Vector P;
  std::int32_t x, y;
};

TEST(OrreryDrawObj, PlotsTheXYPlaneRoundingHalvesToEvenAndClampingToTheEdges) {
  const PlotCase cases[] = {
      {{1, 2, 3}, 420, 440},
      {{1, 2, -50}, 420, 440},        // Z is not drawn
      {{1.0 / 8, 0, 0}, 402, 400},    // 402.5 goes to even
      {{3.0 / 8, -1.0 / 8, 0}, 408, 398},  // 407.5 and 397.5 go to even
      {{-20.5, 0, 0}, 0, 400},
      {{21, 21, 0}, 800, 800},
      {{3e9, -1e15, 0}, 800, 0},      // far beyond any 32-bit pixel: on the edge
  };
  for (const auto& c : cases) {
    RecordingScreen screen;
    DrawObj(OBJ(c.P, VCT(0, 0, 0), 1, 0xFF00FF), screen);
    ASSERT_EQ(screen.pixels.size(), 1u);
    EXPECT_EQ(screen.pixels[0], (Pixel{c.x, c.y, 0xFF00FF})) << c.P.X << ", " << c.P.Y;
  }
}

TEST(OrreryDrawAll, PlotsEveryBodyInIndexOrderThenTheRateThenPresents) {
  OBJA = {};
  SetBodies();
  RecordingScreen screen;
  DrawAll(screen);
  const std::vector<Pixel> expected{{200, 400, kYellow}, {600, 400, kWhite}, {420, 400, kRed},
                                    {380, 400, kGreen},  {400, 400, 0},      {400, 400, 0}};
  EXPECT_EQ(screen.pixels, expected);
  ASSERT_EQ(screen.calls.size(), 8u);
  EXPECT_EQ(screen.calls[6], "Text 61 at 0,0 colour 16777215");
  EXPECT_EQ(screen.calls[7], "FreshWin");
}

struct EndOfTest {};

// The library for the frame loop: one event pending at every drain; the loop has no exit of
// its own, so the test ends it from FreshWin after two frames.
struct ScriptedLibrary : RecordingScreen {
  bool draining = false;
  int frames = 0;
  bool bodies_set_at_window = true;

  void CreateWin(std::int32_t w, std::int32_t h, std::uint32_t background) {
    calls.push_back("CreateWin " + std::to_string(w) + "x" + std::to_string(h) + " on " +
                    std::to_string(background));
    bodies_set_at_window = OBJA[1].M != 0;
  }
  bool IsNextMsg() {
    calls.push_back("Msg");
    draining = !draining;
    return draining;
  }
  void FreshWin() {
    RecordingScreen::FreshWin();
    if (++frames == 2) throw EndOfTest{};
  }
};

TEST(OrreryProgram, OpensTheWindowFirstAndPlotsThePositionsAfterEachFrame) {
  OBJA = {};
  ScriptedLibrary library;
  EXPECT_THROW(orrery::Run(library), EndOfTest);
  EXPECT_FALSE(library.bodies_set_at_window);
  ASSERT_EQ(library.calls.size(), 1u + 2 * (2 + 6 + 2));
  EXPECT_EQ(library.calls[0], "CreateWin 800x800 on 0");
  EXPECT_EQ(library.calls[1], "Msg");
  EXPECT_EQ(library.calls[2], "Msg");
  EXPECT_EQ(library.calls[3], "SetPixel");

  // The same start and two frames of sub-steps, plotted by hand.
  OBJA = {};
  SetBodies();
  std::vector<Pixel> expected;
  for (int frame = 0; frame < 2; ++frame) {
    RunSubSteps();
    RecordingScreen screen;
    for (int i = -1; i <= 4; ++i) DrawObj(OBJA[i], screen);
    expected.insert(expected.end(), screen.pixels.begin(), screen.pixels.end());
  }
  EXPECT_EQ(library.pixels, expected);
}

}  // namespace
}  // namespace orrery
