/*
 * Checks how a starting field is seeded from a random generator, how a particle's colour follows
 * from its indices, and how a bad index traps. The seeding tests fill whole grids from fixed seeds
 * and compare them with each other, with a second generator replayed in step, or with numeric
 * bounds. Both indices run from -MAXP to MAXP.
 */
#include <cstdint>
#include <cstring>

#include <gtest/gtest.h>

#include "driftfield/field.hpp"

namespace {

using driftfield::Grid;
using driftfield::MAXP;
using driftfield::PT;

// Compares bytes, not values, so even 0.0 against -0.0 counts as a difference.
bool SameBits(const Grid& a, const Grid& b) { return std::memcmp(&a, &b, sizeof(Grid)) == 0; }

TEST(DriftfieldInit, TheSameSeedGivesTheSameFieldAndAnotherSeedAnother) {
  rnd::Generator first(42), again(42), other(43);
  Grid a, b, c;
  driftfield::InitPoint(a, first);
  driftfield::InitPoint(b, again);
  driftfield::InitPoint(c, other);
  EXPECT_TRUE(SameBits(a, b));
  EXPECT_FALSE(SameBits(a, c));
}

TEST(DriftfieldInit, DrawsFourRealsPerParticleInRowOrder) {
  rnd::Generator random(7), reference(7);
  Grid field;
  driftfield::InitPoint(field, random);
  // One statement per draw fixes the order PX, PY, VX, VY. A draw of 0.75 gives 5 as a position
  // and 0.01 as a velocity.
  auto next_particle = [&] {
    PT p;
    p.PX = (reference.NextUniform() * 2 - 1) * 10;
    p.PY = (reference.NextUniform() * 2 - 1) * 10;
    p.VX = (reference.NextUniform() * 2 - 1) * 0.02;
    p.VY = (reference.NextUniform() * 2 - 1) * 0.02;
    return p;
  };
  for (std::int32_t PIX = -MAXP; PIX <= MAXP; ++PIX) {
    for (std::int32_t PIY = -MAXP; PIY <= MAXP; ++PIY) {
      const PT expected = next_particle();
      ASSERT_EQ(std::memcmp(&field[PIX][PIY], &expected, sizeof(PT)), 0) << PIX << ", " << PIY;
    }
  }
}

TEST(DriftfieldInit, PositionsAndVelocitiesStayWithinTheirBounds) {
  rnd::Generator random(2024);
  Grid field;
  driftfield::InitPoint(field, random);
  for (std::int32_t PIX = -MAXP; PIX <= MAXP; ++PIX) {
    for (std::int32_t PIY = -MAXP; PIY <= MAXP; ++PIY) {
      const PT& p = field[PIX][PIY];
      for (double position : {p.PX, p.PY}) {
        // A draw of 0 lands exactly on -10, so the lower bound is included; only a draw of 1 would
        // reach 10.
        EXPECT_GE(position, -10.0);
        EXPECT_LT(position, 10.0);
      }
      for (double velocity : {p.VX, p.VY}) {
        EXPECT_GE(velocity, -0.02);
        EXPECT_LT(velocity, 0.02);
      }
    }
  }
}

TEST(DriftfieldColour, ByTheParityOfTheIndexSum) {
  struct Case {
    std::int32_t PIX, PIY;
    std::int16_t colour;
  };
  // Negative sums matter: -10 + -9 = -19 is odd, yet -19 % 2 is -1 in C++, not 1.
  for (const Case c : {Case{-10, -10, 9}, Case{-10, -9, 12}, Case{0, 1, 12}, Case{0, 0, 9},
                       Case{10, -9, 12}}) {
    EXPECT_EQ(driftfield::Colour(c.PIX, c.PIY), c.colour) << c.PIX << ", " << c.PIY;
  }
}

TEST(DriftfieldGrid, AnIndexOutsideMinusTenToTenIsRangeError201) {
  Grid field;
  // The column is out of range here and the row in the next line, so both subscripts must be
  // checked.
  EXPECT_EXIT(field[0][11].PX = 1, testing::ExitedWithCode(201), "^Runtime error 201 at \\$");
  EXPECT_EXIT(field[-11][0].PX = 1, testing::ExitedWithCode(201), "^Runtime error 201 at \\$");
}

}  // namespace
