// Text: I2S, AS2PC, measuring and drawing text without a window.
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "display/display.hpp"
#include "platform/win32/gdi/gdi.hpp"

namespace {

using namespace display;

// Checks text output by drawing onto a 200 x 100 memory surface and reading it back pixel by
// pixel, so no window is needed. The drawing calls share global state: they draw on _PMAIN, take
// the height from _FH and leave the cursor in _FX and _FY, while measuring leaves its size in
// _STRZ. Later tests compare whole pictures captured by DrawnBy, so two ways of giving the same
// text must agree in every pixel and in the cursor.
u32 At(PBitmap b, s32 x, s32 y) { return win32::GetPixel(b->DC, x, y); }

class Text : public ::testing::Test {
 protected:
  void SetUp() override {
    // The height is a global that WidthScalesToTheFontHeight leaves at 32, so it must be zeroed
    // before SetFont for the default of 16 to be chosen again.
    _FH = 0;
    _PMAIN = CreateBMP(200, 100, BLACK);
    SetFont();
  }
  void TearDown() override { ReleaseBMP(_PMAIN); }
};

TEST(TextStrings, I2SGivesTheShortestDecimalDigits) {
  EXPECT_EQ(I2S(0), "0");
  EXPECT_EQ(I2S(60), "60");
  // The largest u32; a conversion through a signed 32-bit value would give "-1".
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
      // Just two colours may appear: no smoothed edges and no background fill.
      ASSERT_TRUE(c == BLACK || c == WHITE) << x << "," << y;
      if (c == WHITE) {
        ++white;
        ASSERT_LT(x, static_cast<s32>(_FX));
        ASSERT_LT(y, static_cast<s32>(_FH));
      }
    }
  EXPECT_GT(white, 10);
  // A solid box would also pass the lower bound; staying under half of the _FX by _FH cell rules
  // it out.
  EXPECT_LT(white, static_cast<int>(_FX * _FH) / 2);
}

TEST_F(Text, EmptyStringDrawsNothingAndMovesTheCursorToItsPoint) {
  DrawTextXY("", 7, 9, 0xFFFFFF);
  EXPECT_EQ(_FX, 7u);
  EXPECT_EQ(_FY, 9u);
  for (s32 y = 0; y < 100; ++y)
    for (s32 x = 0; x < 200; ++x) ASSERT_EQ(At(_PMAIN, x, y), BLACK);
}

TEST_F(Text, UnderlinedAndStruckTextAtTheLastRowDrawsNothingAndStaysInRange) {
  _FUD = 1, _FSK = 1;
  SetFont();
  // The largest signed 32-bit value, so adding a positive offset for the underline or strike line
  // would overflow an s32.
  constexpr u32 kLastRow = 0x7FFFFFFF;
  DrawTextXY("60", 0, kLastRow, 0xFFFFFF);
  // SetUp does not reset these flags, so they are cleared here, ahead of the ASSERT that could
  // leave the test early.
  _FUD = 0, _FSK = 0;
  EXPECT_EQ(_FY, kLastRow);
  for (s32 y = 0; y < 100; ++y)
    for (s32 x = 0; x < 200; ++x) ASSERT_EQ(At(_PMAIN, x, y), BLACK) << x << "," << y;
}

TEST_F(Text, WidthScalesToTheFontHeight) {
  GetStringSize("123");
  const s32 cx = _STRZ.cx;
  // SetFont is not called again, so the text is still measured at height 16 and the width scales
  // by 32 / 16 = 2.
  _FH = 32;
  EXPECT_EQ(GetStringWidth("123"), static_cast<u32>(2 * cx));
}

// What a text call leaves on a black _PMAIN: every pixel, and the cursor _FX.
struct Drawn {
  std::vector<u32> pixels;
  u32 fx;
  std::size_t Lit() const {
    return pixels.size() - std::count(pixels.begin(), pixels.end(), BLACK);
  }
};

template <typename Draw>
Drawn DrawnBy(Draw draw) {
  // Clearing first makes each picture independent of the one before, so two can be compared
  // directly.
  Clear(_PMAIN, BLACK);
  draw();
  Drawn drawn{{}, _FX};
  for (s32 y = 0; y < 100; ++y)
    for (s32 x = 0; x < 200; ++x) drawn.pixels.push_back(At(_PMAIN, x, y));
  return drawn;
}

Drawn Utf8(const char* text) { return DrawnBy([&] { DrawTextXYUtf8(text, 3, 5, WHITE); }); }

TEST_F(Text, Utf8TextDrawsAndMeasuresAsItsWindows1252Bytes) {
  struct Case {
    const char* utf8;
    const char* cp1252;
  };
  // "\x65" is the letter e, escaped because a hex escape takes in every hex digit that follows: a
  // plain e after \xDF would join it.
  const Case cases[] = {
      {"60 fps", "60 fps"},
      {"Grüße €", "Gr\xFC\xDF\x65 \x80"},
      {"„Œuvre“ – ½ · ™", "\x84\x8Cuvre\x93 \x96 \xBD \xB7 \x99"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.utf8);
    const Drawn utf8 = Utf8(c.utf8);
    const Drawn cp1252 = DrawnBy([&] { DrawTextXY(c.cp1252, 3, 5, WHITE); });
    // Two blank pictures would also be equal, so some pixels must be lit.
    EXPECT_GT(utf8.Lit(), 10u);
    EXPECT_EQ(utf8.pixels, cp1252.pixels);
    EXPECT_EQ(utf8.fx, cp1252.fx);
    EXPECT_EQ(GetStringWidthUtf8(c.utf8), GetStringWidth(c.cp1252));
  }
}

TEST_F(Text, Utf8BeyondWindows1252DrawsTheFontsGlyphsAndItsMissingGlyphForTheRest) {
  const Drawn omega = Utf8("Ω");
  // Private-use characters of planes 15 and 16 (the second one a surrogate pair in UTF-16),
  // which no font of the system has: both the same visible box.
  const Drawn missing = Utf8("\U000FFFFD");
  const Drawn also_missing = Utf8("\U0010FFFD");
  EXPECT_GT(omega.Lit(), 10u);
  EXPECT_GT(missing.Lit(), 10u);
  EXPECT_EQ(missing.pixels, also_missing.pixels);
  EXPECT_NE(omega.pixels, missing.pixels);
  // Drawing starts at x = 3, so the cursor ends at 3 plus the measured width.
  EXPECT_EQ(missing.fx, 3 + GetStringWidthUtf8("\U0010FFFD"));
}

TEST_F(Text, MalformedUtf8DrawsAReplacementCharacterForEachByteOutOfPlace) {
  struct Case {
    const char* malformed;
    const char* drawn_as;
  };
  // One U+FFFD stands for each rejected byte, not for each sequence: the three bytes ED A0 80 give
  // three, while in C3 61 just C3 is replaced and 61 is still drawn as a.
  const Case cases[] = {
      {"\xFF", "\uFFFD"},
      {"a\xC3", "a\uFFFD"},                             // cut short
      {"\xC3\x61", "\uFFFD\x61"},                       // not continued
      {"\xC0\xAF", "\uFFFD\uFFFD"},                     // overlong '/'
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD"},           // a surrogate
      {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // past U+10FFFF
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawn_as);
    const Drawn malformed = Utf8(c.malformed);
    EXPECT_EQ(malformed.pixels, Utf8(c.drawn_as).pixels);
    EXPECT_EQ(malformed.fx, Utf8(c.drawn_as).fx);
    EXPECT_GT(malformed.Lit(), 10u);
  }
}

TEST_F(Text, WidthIsZeroWhenTheMeasuredHeightIsZero) {
  _DC = 0;  // no context to measure in: the platform measures 0 x 0
  EXPECT_EQ(GetStringWidth("60"), 0u);
  EXPECT_EQ(_STRZ.cy, 0);
}

}  // namespace
