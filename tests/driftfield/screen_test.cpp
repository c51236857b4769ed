// Draw: field position to Graph pixel, 10 pixels per field length, origin at (400, 300).
#include <cstdint>

#include <gtest/gtest.h>

#include "driftfield/screen.hpp"

namespace {

struct MappingCase {
  double X, Y;
  std::int16_t x, y;
};

TEST(DriftfieldDraw, MapsTheFieldOntoTheWindowAndPassesTheColourOn) {
  const MappingCase cases[] = {
      {0, 0, 400, 300},      // the centre of the window
      {-30, -30, 100, 0},    // corner of the 600 x 600 square
      {30, 30, 700, 600},    // just below the window: handed on for the platform to clip
      {-40, 0, 0, 300},      // left edge, shown
      {40, 0, 800, 300},     // just right of the window
      {0.26, -0.24, 403, 298},  // rounded to the nearest pixel
      {-3316, 3246, -32760, 32760},  // still 16 bits
  };
  for (const MappingCase& c : cases) {
    for (std::int16_t colour : {std::int16_t{0}, std::int16_t{9}, std::int16_t{12}}) {
      int calls = 0;
      driftfield::Draw(c.X, c.Y, colour, [&](std::int16_t x, std::int16_t y, std::uint16_t C) {
        ++calls;
        EXPECT_EQ(x, c.x) << c.X << ", " << c.Y;
        EXPECT_EQ(y, c.y) << c.X << ", " << c.Y;
        EXPECT_EQ(C, colour);
      });
      EXPECT_EQ(calls, 1);
    }
  }
}

TEST(DriftfieldDraw, ACoordinateBeyondSixteenBitsOrANegativeColourIsRangeError201) {
  struct Bad {
    double X, Y;
    std::int16_t colour;
  };
  auto put = [](std::int16_t, std::int16_t, std::uint16_t) {};
  for (const Bad b : {Bad{3300, 0, 9}, Bad{-3330, 0, 9}, Bad{0, 3300, 12}, Bad{0, -3310, 0},
                      Bad{0, 0, -1}}) {
    EXPECT_EXIT(driftfield::Draw(b.X, b.Y, b.colour, put), testing::ExitedWithCode(201),
                "^Runtime error 201 at \\$")
        << b.X << ", " << b.Y << ", " << b.colour;
  }
}

}  // namespace
