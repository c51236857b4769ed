// The named colours.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "display/colors.hpp"

namespace {

using namespace display;

// Red sits in the low byte: ORANGE is 42495 = 165 * 256 + 255, which is red 255, green 165, blue
// 0.
TEST(Colors, TellingRows) {
  EXPECT_EQ(BLACK, 0u);
  EXPECT_EQ(RED, 255u);
  EXPECT_EQ(LIME, 65280u);
  EXPECT_EQ(GREEN, 32768u);
  EXPECT_EQ(BLUE, 16711680u);
  EXPECT_EQ(NAVY, 8388608u);
  EXPECT_EQ(YELLOW, 65535u);
  EXPECT_EQ(ORANGE, 42495u);
  EXPECT_EQ(CYAN, 16776960u);
  EXPECT_EQ(AQUA, CYAN);
  EXPECT_EQ(MAGENTA, 16711935u);
  EXPECT_EQ(FUCHSIA, MAGENTA);
  EXPECT_EQ(GRAY, 8421504u);
  EXPECT_EQ(LIGHTGREY, 13882323u);
  EXPECT_EQ(WHITE, 16777215u);
  EXPECT_EQ(AMETHYST, 13395609u);
  EXPECT_EQ(TRANSPARENT, 256u);
}

TEST(Colors, HundredFortyTwoNamesInAscendingRedGreenBlueOrder) {
  ASSERT_EQ(kNamedColors.size(), 142u);
  std::set<std::string> names;
  const auto rgb = [](std::uint32_t c) { return FromWebRgb(c); };  // the swap is its own inverse
  for (std::size_t i = 0; i < kNamedColors.size(); ++i) {
    names.insert(kNamedColors[i].name);
    // The last entry, TRANSPARENT, is left out of the ordering. Equal neighbours pass, as two
    // names may share a value, like AQUA and CYAN.
    if (i > 0 && i + 1 < kNamedColors.size()) {
      EXPECT_LE(rgb(kNamedColors[i - 1].value), rgb(kNamedColors[i].value)) << kNamedColors[i].name;
    }
  }
  // A repeated name would collapse in the set and make it smaller than the table.
  EXPECT_EQ(names.size(), 142u);
  EXPECT_STREQ(kNamedColors.front().name, "BLACK");
  // Index 140 is the last ordered colour, just before TRANSPARENT.
  EXPECT_STREQ(kNamedColors[140].name, "WHITE");
  EXPECT_STREQ(kNamedColors.back().name, "TRANSPARENT");
  EXPECT_EQ(names.count("DARKGRAY") + names.count("LIGHTGREY") + names.count("DIMGRAY"), 3u);
}

}  // namespace
