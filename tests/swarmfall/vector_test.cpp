/*
 * Checks the vector operators and the two ways to build a body against values worked out by hand.
 * The operators that return a vector go through a table, those that return a number are compared
 * directly, and no state is shared between the tests.
 */
#include <gtest/gtest.h>

#include "swarmfall/vector.hpp"

namespace swarmfall {
namespace {

struct VectorCase {
  const char* what;
  Vector got;
  Vector want;
};

// Exact comparisons: DIR((3, 4)) is (3 / 5, 4 / 5), which a multiplication by 1 / 5 misses
// by one bit in X.
TEST(SwarmVector, OperationsGiveTheDoublesOfTheirFormulas) {
  const VectorCase cases[] = {
      {"DIR((3, 4))", DIR(VCT(3, 4)), {3.0 / 5.0, 4.0 / 5.0}},
      {"(1, 3) / 3", VCT(1, 3) / 3, {1.0 / 3.0, 1}},
      {"(1, 2) * 0.5", VCT(1, 2) * 0.5, {0.5, 1}},
      {"(1, 2) + (3, 4)", VCT(1, 2) + VCT(3, 4), {4, 6}},
      {"(1, 2) - (3, 5)", VCT(1, 2) - VCT(3, 5), {-2, -3}},
      {"VCT(2, -1)", VCT(2, -1), {2, -1}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.got.X, c.want.X) << c.what;
    EXPECT_EQ(c.got.Y, c.want.Y) << c.what;
  }
  EXPECT_EQ(ABS(VCT(3, 4)), 5);
  // Between two vectors, * is the dot product: 1 * 3 + 2 * 4 = 11.
  EXPECT_EQ(VCT(1, 2) * VCT(3, 4), 11);
}

// The arguments are all different, so a swapped pair would show in the fields compared. Without a
// colour argument the body is white.
TEST(SwarmBody, BothConstructorsStartAtRestingAcceleration) {
  const TObj white = OBJ(VCT(1, 2), VCT(3, 4), 5, 6);
  const TObj red = OBJ(VCT(1, 2), VCT(3, 4), 5, 6, 0xFF);
  EXPECT_EQ(white.C, 0xFFFFFFu);
  EXPECT_EQ(red.C, 0xFFu);
  for (const TObj& o : {white, red}) {
    EXPECT_EQ(o.A.X, 0);
    EXPECT_EQ(o.A.Y, 0);
    EXPECT_EQ(o.P.Y, 2);
    EXPECT_EQ(o.V.X, 3);
    EXPECT_EQ(o.M, 5);
    EXPECT_EQ(o.R, 6);
  }
}

}  // namespace
}  // namespace swarmfall
