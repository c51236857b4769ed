#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "swarmfall/program.hpp"
#include "tests/support/recording_screen.hpp"

namespace swarmfall {
namespace {

using testing_support::Disc;
using testing_support::RecordingScreen;

struct MappingCase {
  Vector P;
  double R;
  Disc expected;
};

// World (0, 0) lands on pixel (320, 320) and one unit spans 10 pixels on both axes. So x = -33
// gives 320 - 330 = -10, held at 0, and radius 0.04 gives 0.4, which rounds to 0 and is raised to
// 1.
TEST(SwarmDrawObj, MapsWorldToPixelsRoundingHalvesToEvenAndClampingToTheEdges) {
  const MappingCase cases[] = {
      {{0, 0}, 1, {320, 320, 10, 0xFFFFFF}},
      {{-33, 0}, 1, {0, 320, 10, 0xFFFFFF}},
      {{40, 40}, 1, {640, 640, 10, 0xFFFFFF}},
      {{0.25, -0.25}, 1, {322, 318, 10, 0xFFFFFF}},  // 322.5 and 317.5 go to even
      {{0.75, 0}, 1, {328, 320, 10, 0xFFFFFF}},      // 327.5 goes to even
      {{0, 0}, 0.04, {320, 320, 1, 0xFFFFFF}},       // radius never below 1 pixel
      {{1e12, -3e9}, 1, {640, 0, 10, 0xFFFFFF}},     // far beyond any 32-bit pixel: on the edge
  };
  for (const auto& c : cases) {
    RecordingScreen screen;
    DrawObj(OBJ(c.P, VCT(0, 0), 1, c.R), screen);
    ASSERT_EQ(screen.circles.size(), 1u);
    const Disc& got = screen.circles[0];
    EXPECT_EQ(got.x, c.expected.x) << "P.X " << c.P.X;
    EXPECT_EQ(got.y, c.expected.y) << "P.Y " << c.P.Y;
    EXPECT_EQ(got.r, c.expected.r) << "R " << c.R;
    EXPECT_EQ(got.colour, c.expected.colour);
  }
}

TEST(SwarmDrawAll, ClearsDrawsEveryBodyInOrderThenTheRateOnTopThenPresents) {
  InitPl(1);
  // InitPl makes every body white, so one odd colour shows whether circle 5 really comes from body
  // 5.
  PL[5].C = 0xFF;
  RecordingScreen screen;
  DrawAll(screen);
  // One Clear, MAXP circles, then the text and FreshWin. This must hold before the indexing below.
  ASSERT_EQ(screen.calls.size(), 1u + MAXP + 2u);
  EXPECT_EQ(screen.calls.front(), "Clear");
  EXPECT_EQ(screen.calls[MAXP + 1], "Text 57 at 0,0 colour 16777215");
  EXPECT_EQ(screen.calls.back(), "FreshWin");
  ASSERT_EQ(screen.circles.size(), static_cast<std::size_t>(MAXP));
  EXPECT_EQ(screen.circles[5].colour, 0xFFu);
  EXPECT_EQ(screen.circles[33].x, 260);  // body 33 sits on lattice point (-6, -7)
  EXPECT_EQ(screen.circles[33].y, 250);
}

using Swarm = rt::CheckedArray<TObj, 0, MAXP - 1>;

// The library for the frame loop: two events pending at every drain, Escape reported as
// current after the third frame.
struct ScriptedLibrary : RecordingScreen {
  int frames = 0;
  int pending = 0;
  bool draining = false;
  Swarm swarm_at_window;
  std::vector<Swarm> swarm_at_drain;  // the bodies as each frame's drain finds them

  void CreateWin(std::int32_t w, std::int32_t h, std::uint32_t background) {
    calls.push_back("CreateWin " + std::to_string(w) + "x" + std::to_string(h) + " on " +
                    std::to_string(background));
    swarm_at_window = PL;
  }
  // Each drain takes three calls: true, true, false. The first call copies PL before any event is
  // handed out, and the false one resets draining so that the next frame starts a new drain.
  bool IsNextMsg() {
    calls.push_back("Msg");
    if (!draining) {
      draining = true;
      pending = 2;
      swarm_at_drain.push_back(PL);
    }
    if (pending > 0) {
      --pending;
      return true;
    }
    draining = false;
    return false;
  }
  bool IsKey(std::int32_t code) {
    calls.push_back("IsKey " + std::to_string(code));
    // Counts frames by their Escape tests, so the loop must ask exactly once per frame.
    return ++frames == 3;
  }
};

TEST(SwarmProgram, SeedsThenOpensTheWindowAndEndsOnEscapeAfterAFullFrame) {
  const auto saved_step = STEP;
  for (const std::uint32_t steps : {1u, 0u}) {
    STEP = steps;
    ScriptedLibrary library;
    swarmfall::Run(library);
    // Restored before the first assertion, because a failing ASSERT returns at once and would
    // leave STEP changed for later tests.
    STEP = saved_step;

    EXPECT_EQ(library.frames, 3) << "STEP " << steps;
    ASSERT_FALSE(library.calls.empty());
    EXPECT_EQ(library.calls.front(), "CreateWin 640x640 on 0");
    // Body 255 has lattice column 255 / 16 - 8 = 7.
    EXPECT_EQ(library.swarm_at_window[255].P.X, 7) << "the bodies exist before the window";
    EXPECT_EQ(library.calls.back(), "IsKey 27");

    // Per frame: drain to false, then the whole frame, then the Escape test.
    const std::vector<std::string> frame_head{"Msg", "Msg", "Msg", "Clear", "Circle"};
    std::size_t at = 1;
    for (int f = 0; f < 3; ++f) {
      ASSERT_LE(at + frame_head.size(), library.calls.size());
      EXPECT_EQ(std::vector<std::string>(library.calls.begin() + static_cast<std::ptrdiff_t>(at),
                                         library.calls.begin() + static_cast<std::ptrdiff_t>(at + frame_head.size())),
                frame_head)
          << "frame " << f;
      // Three Msg, one Clear, MAXP circles, the text and FreshWin. Then `at` stands on the IsKey
      // entry, and the increment below moves it to the next frame's first Msg.
      at += 3 + 1 + MAXP + 2;
      EXPECT_EQ(library.calls[at - 1], "FreshWin");
      EXPECT_EQ(library.calls[at], "IsKey 27");
      ++at;
    }

    // Each frame simulates before it drains: the first frame already shows STEP sub-steps.
    ASSERT_EQ(library.swarm_at_drain.size(), 3u);
    PL = library.swarm_at_window;
    for (std::uint32_t s = 0; s < steps; ++s) SubStep();
    EXPECT_EQ(PL[0].P.X, library.swarm_at_drain[0][0].P.X) << "STEP " << steps;
    EXPECT_EQ(PL[0].P.Y, library.swarm_at_drain[0][0].P.Y) << "STEP " << steps;
    // Body 0 must have moved by the third drain with STEP 1, and must not have moved with STEP 0.
    EXPECT_EQ(steps == 0, library.swarm_at_drain[2][0].P.X == library.swarm_at_window[0].P.X)
        << "STEP " << steps;
  }
}

}  // namespace
}  // namespace swarmfall
