/*
 * Checks the vector arithmetic and the body constructor against results worked out by hand.
 * Doubles are compared exactly, with no tolerance, so a change in the order of operations that
 * alters the rounding can fail here.
 */
#include <gtest/gtest.h>

#include "orrery/vector.hpp"

namespace orrery {
namespace {

struct VectorCase {
  const char* what;
  Vector got;
  Vector want;
};

TEST(SpaceVector, OperationsGiveTheDoublesOfTheirFormulas) {
  const VectorCase cases[] = {
      {"DIR((2, 3, 6))", DIR(VCT(2, 3, 6)), {2.0 / 7.0, 3.0 / 7.0, 6.0 / 7.0}},
      {"(1, 2, 3) * 0.5", VCT(1, 2, 3) * 0.5, {0.5, 1, 1.5}},
      {"(1, 3, 6) / 3", VCT(1, 3, 6) / 3, {1.0 / 3.0, 1, 2}},
      {"(1, 2, 3) + (4, 5, 6)", VCT(1, 2, 3) + VCT(4, 5, 6), {5, 7, 9}},
      {"(1, 2, 3) - (4, 6, 8)", VCT(1, 2, 3) - VCT(4, 6, 8), {-3, -4, -5}},
      {"VCT(1, 0, 0)", VCT(1, 0, 0), {1, 0, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.got.X, c.want.X) << c.what;
    EXPECT_EQ(c.got.Y, c.want.Y) << c.what;
    EXPECT_EQ(c.got.Z, c.want.Z) << c.what;
  }
  // The root of 4 + 9 + 36 = 49.
  EXPECT_EQ(ABS(VCT(2, 3, 6)), 7);
  // Between two vectors * is the dot product: 4 + 10 + 18 = 32.
  EXPECT_EQ(VCT(1, 2, 3) * VCT(4, 5, 6), 32);
  // (x + y) + z: 1e16 + 1 is a tie that stays at 1e16, twice; x + (y + z) would be 1e16 + 2.
  EXPECT_EQ(VCT(1e16, 1, 1) * VCT(1, 1, 1), 1e16);
}

// OBJ takes no acceleration: A has to start at zero.
TEST(SpaceBody, ObjKeepsTheColourAndStartsAtRestingAcceleration) {
  const TObj o = OBJ(VCT(1, 2, 3), VCT(4, 5, 6), 0.5, 0xFF);
  EXPECT_EQ(o.C, 0xFFu);
  EXPECT_EQ(o.M, 0.5);
  EXPECT_EQ(o.P.Z, 3);
  EXPECT_EQ(o.V.X, 4);
  EXPECT_TRUE(o.A.X == 0 && o.A.Y == 0 && o.A.Z == 0);
}

}  // namespace
}  // namespace orrery
