/*
 * Checks tribody's simulation in-process, from the physics of one step to the pixels it hands
 * over. Init resets the shared bodies in P, so each test that steps them calls it first. Step
 * passes real coordinates to a callback, and Display rounds them and either calls the pixel sink
 * or drops the point. Tests that expect a run-time error run in a child process, since the error
 * ends the process with its number as exit code.
 */
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/fp_traps.hpp"
#include "runtime/program.hpp"
#include "tribody/screen.hpp"
#include "tribody/simulation.hpp"

namespace {

struct Pixel {
  std::int16_t x, y;
  std::uint16_t colour;
  bool operator==(const Pixel&) const = default;
};

// Runs `steps` steps and records every pixel handed to the platform.
std::vector<Pixel> RecordSteps(int steps) {
  std::vector<Pixel> pixels;
  auto put = [&](std::int16_t x, std::int16_t y, std::uint16_t c) { pixels.push_back({x, y, c}); };
  for (int i = 0; i < steps; ++i)
    tribody::Step([&](double X, double Y, std::int16_t C) { tribody::Display(X, Y, C, put); });
  return pixels;
}

TEST(Tribody, FirstStepPlotsTheThreeBodiesThenTheCentreOfMass) {
  tribody::Init();
  // One step moves a body by about a hundredth of a pixel, so the bodies still round to their
  // starting places: body 3 goes from x = 400 to about 399.99.
  const std::vector<Pixel> expected = {{500, 40, 2}, {600, 400, 3}, {400, 400, 4}, {482, 367, 15}};
  EXPECT_EQ(RecordSteps(1), expected);
}

TEST(Tribody, EveryStepPlotsFourPointsAndTheCentreOfMassStaysPut) {
  tribody::Init();
  const auto pixels = RecordSteps(20000);
  // Fatal, because the loop reads four entries at a time: one dropped point would shift every
  // later group and run past the end.
  ASSERT_EQ(pixels.size(), 4u * 20000);
  for (std::size_t i = 0; i < pixels.size(); i += 4) {
    ASSERT_EQ(pixels[i].colour, 2);
    ASSERT_EQ(pixels[i + 1].colour, 3);
    ASSERT_EQ(pixels[i + 2].colour, 4);
    ASSERT_EQ(pixels[i + 3], (Pixel{482, 367, 15})) << "step " << i / 4 + 1;
  }
}

TEST(Tribody, AccelerationIsTheSumOfTheOtherBodiesPulls) {
  tribody::Init();
  tribody::Advance();
  // Body 3 at (400, 400) is pulled by body 1 at (500, 40) and body 2 at (600, 400).
  const double dx1 = 100, dy1 = -360, r1 = std::sqrt(dx1 * dx1 + dy1 * dy1);
  // Each pull is mass * 5000 / distance squared along the unit vector. Body 2 lies 200 straight to
  // the right, so it adds 4 * 5000 / 200 / 200 = 0.5 to x and nothing to y.
  const double ax = 1 * 5000 * (dx1 / r1) / r1 / r1 + 4 * 5000 * 1.0 / 200 / 200;
  const double ay = 1 * 5000 * (dy1 / r1) / r1 / r1;
  EXPECT_DOUBLE_EQ(tribody::P[3].A.X, ax);
  EXPECT_DOUBLE_EQ(tribody::P[3].A.Y, ay);
  EXPECT_DOUBLE_EQ(tribody::P[3].V.X, -1 + ax * 0.01);
  // The position moves with the velocity already updated in this step, not the old one; swapping
  // the two updates would change the orbits.
  EXPECT_DOUBLE_EQ(tribody::P[3].S.X, 400 + tribody::P[3].V.X * 0.01);
}

struct DisplayCase {
  double x, y;
  bool plotted;
  std::int16_t px, py;
};

TEST(Display, RoundsHalfToEvenAndSkipsPointsBeyondSixteenBits) {
  // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The range applies to the rounded
  // value, so -32768.4 is kept as -32768, while 32767.5 becomes 32768 and is dropped.
  const DisplayCase cases[] = {
      {2.5, 3.5, true, 2, 4},        {-2.5, 0.5, true, -2, 0},    {-32768.4, 32767.4, true, -32768, 32767},
      {32767.5, 0, false, 0, 0},     {0, -32768.6, false, 0, 0},  {1e300, 1e300, false, 0, 0},
  };
  for (const auto& c : cases) {
    bool plotted = false;
    Pixel seen{};
    tribody::Display(c.x, c.y, 7, [&](std::int16_t x, std::int16_t y, std::uint16_t colour) {
      plotted = true;
      seen = {x, y, colour};
    });
    EXPECT_EQ(plotted, c.plotted) << c.x << ", " << c.y;
    if (c.plotted) {
      EXPECT_EQ(seen, (Pixel{c.px, c.py, 7}));
    }
  }
}

TEST(Display, NegativeColourIsARangeError) {
  EXPECT_EXIT(tribody::Display(1, 1, -1, [](auto...) {}), ::testing::ExitedWithCode(201),
              "^Runtime error 201 at");
}

// With both bodies on one spot the offset and the distance are zero, and 0/0 is the invalid
// operation.
TEST(Tribody, CoincidentBodiesAreAnInvalidOperation) {
  EXPECT_EXIT(
      {
        rt::StartProgram();
        tribody::Init();
        tribody::P[2].S = tribody::P[1].S;
        tribody::Advance();
        rt::CheckFpFlags();  // where the CPU cannot trap
      },
      ::testing::ExitedWithCode(207), "^Runtime error 207 at");
}

}  // namespace
