// Text: I2S, AS2PC, measuring and drawing text without a window.
#include <gtest/gtest.h>

#include "display/display.hpp"
#include "platform/win32/gdi.hpp"

namespace {

using namespace display;

u32 At(PBitmap b, s32 x, s32 y) { return win32::GetPixel(b->DC, x, y); }

class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    _FH = 0;
    _PMAIN = CreateBMP(200, 100, BLACK);
    SetFont();
  }
  void TearDown() override { ReleaseBMP(_PMAIN); }
};

TEST(TextStrings, I2SGivesTheShortestDecimalDigits) {
  EXPECT_EQ(I2S(0), "0");
  EXPECT_EQ(I2S(60), "60");
  EXPECT_EQ(I2S(4294967295u), "4294967295");
}

TEST(TextStrings, AS2PCOfTheEmptyStringIsAZeroByte) {
  const std::string empty;
  const char* p = AS2PC(empty);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p[0], '\0');
  const std::string sixty = "60";
  EXPECT_STREQ(AS2PC(sixty), "60");
}

TEST_F(Text, FirstFontSetsTheDefaultHeight) {
  EXPECT_EQ(_FH, 16u);
  EXPECT_EQ(_TM.tmHeight, 16);
  EXPECT_NE(_FNS, 0u);
}

TEST_F(Text, DrawTextTurnsSomePixelsOfItsBoxWhiteAndLeavesTheRest) {
  DrawTextXY("60", 0, 0, 0xFFFFFF);
  EXPECT_EQ(_FY, 0u);
  EXPECT_EQ(_FX, GetStringWidth("60"));
  GetStringSize("60");
  EXPECT_EQ(_FX, static_cast<u32>(_STRZ.cx));  // _FH is the default font's height: scale 1
  ASSERT_GT(_FX, 0u);
  int white = 0;
  for (s32 y = 0; y < 100; ++y)
    for (s32 x = 0; x < 200; ++x) {
      const u32 c = At(_PMAIN, x, y);
      ASSERT_TRUE(c == BLACK || c == WHITE) << x << "," << y;
      if (c == WHITE) {
        ++white;
        ASSERT_LT(x, static_cast<s32>(_FX));
        ASSERT_LT(y, static_cast<s32>(_FH));
      }
    }
  EXPECT_GT(white, 10);
  EXPECT_LT(white, static_cast<int>(_FX * _FH) / 2);
}

TEST_F(Text, EmptyStringDrawsNothingAndMovesTheCursorToItsPoint) {
  DrawTextXY("", 7, 9, 0xFFFFFF);
  EXPECT_EQ(_FX, 7u);
  EXPECT_EQ(_FY, 9u);
  for (s32 y = 0; y < 100; ++y)
    for (s32 x = 0; x < 200; ++x) ASSERT_EQ(At(_PMAIN, x, y), BLACK);
}

TEST_F(Text, WidthScalesToTheFontHeight) {
  GetStringSize("123");
  const s32 cx = _STRZ.cx;
  _FH = 32;
  EXPECT_EQ(GetStringWidth("123"), static_cast<u32>(2 * cx));
}

TEST_F(Text, WidthIsZeroWhenTheMeasuredHeightIsZero) {
  _DC = 0;  // no context to measure in: the platform measures 0 x 0
  EXPECT_EQ(GetStringWidth("60"), 0u);
  EXPECT_EQ(_STRZ.cy, 0);
}

}  // namespace
