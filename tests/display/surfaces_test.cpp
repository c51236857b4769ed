// Surfaces and primitives on memory surfaces, reading pixels back.
#include <gtest/gtest.h>

#include "display/display.hpp"
#include "platform/win32/gdi/gdi.hpp"

namespace {

using namespace display;

u32 At(PBitmap b, s32 x, s32 y) { return win32::GetPixel(b->DC, x, y); }

class Surfaces : public ::testing::Test {
 protected:
  void SetUp() override { _PMAIN = CreateBMP(640, 640, BLACK); }
  void TearDown() override { ReleaseBMP(_PMAIN); }
};

TEST_F(Surfaces, BarFillsExactlyItsWidthAndHeight) {
  Bar(_PMAIN, 10, 10, 5, 5, ORANGE);
  for (s32 y = 0; y < 30; ++y)
    for (s32 x = 0; x < 30; ++x) {
      const bool in = x >= 10 && x <= 14 && y >= 10 && y <= 14;
      ASSERT_EQ(At(_PMAIN, x, y), in ? ORANGE : BLACK) << x << "," << y;
    }
}

TEST_F(Surfaces, TransparentBarAndClearChangeNothing) {
  Bar(_PMAIN, 0, 0, 640, 640, NAVY);
  Bar(_PMAIN, 0, 0, 640, 640, TRANSPARENT);
  Clear(_PMAIN, TRANSPARENT);
  for (s32 i = 0; i < 640; i += 7) ASSERT_EQ(At(_PMAIN, i, 639 - i), NAVY);
}

TEST_F(Surfaces, CircleIsAFilledDiscInsideItsBox) {
  Circle(320, 320, 10, WHITE);
  for (s32 y = 300; y < 340; ++y)
    for (s32 x = 300; x < 340; ++x) {
      // Pixel centres inside the circle of radius 10 about (320, 320), in doubled units.
      const s32 dx = 2 * x + 1 - 640, dy = 2 * y + 1 - 640;
      const bool in = dx * dx + dy * dy <= 400;
      ASSERT_EQ(At(_PMAIN, x, y), in ? WHITE : BLACK) << x << "," << y;
      if (in) {
        ASSERT_TRUE(x >= 310 && x < 330 && y >= 310 && y < 330);
      }
    }
}

TEST_F(Surfaces, QuarterEllipseSectorLeavesTheLowerRightQuarterEmpty) {
  const s32 X = 200, Y = 100, RX = 40, RY = 20;
  Ellipse(X, Y, RX, RY, 0, 3.141592653589793 / 2, LIME);
  int lower_right = 0, filled = 0;
  for (s32 y = Y - RY - 2; y < Y + RY + 2; ++y)
    for (s32 x = X - RX - 2; x < X + RX + 2; ++x) {
      const s64 dx = 2 * x + 1 - 2 * X, dy = 2 * y + 1 - 2 * Y;
      const bool in = dx * dx * 4 * RY * RY + dy * dy * 4 * RX * RX <= 16LL * RX * RX * RY * RY;
      const bool quarter = x >= X && y >= Y;
      const u32 got = At(_PMAIN, x, y);
      ASSERT_EQ(got, in && !quarter ? LIME : BLACK) << x << "," << y;
      lower_right += quarter && got != BLACK;
      filled += got == LIME;
    }
  EXPECT_EQ(lower_right, 0);
  EXPECT_GT(filled, 3 * 3141 * RX * RY / 4000 - 2 * (RX + RY));
}

TEST_F(Surfaces, SetPixelSetsTheTopLeftPixel) {
  SetPixel(0, 0, CRIMSON);
  EXPECT_EQ(At(_PMAIN, 0, 0), CRIMSON);
  EXPECT_EQ(At(_PMAIN, 1, 0), BLACK);
}

TEST_F(Surfaces, NewSurfaceIsFilledAndDrawingItWithoutColourCopiesNothing) {
  PBitmap red = CreateBMP(20, 10, RED);
  EXPECT_EQ(red->WIDTH, 20u);
  EXPECT_EQ(red->COLOR, RED);
  for (s32 y = 0; y < 10; ++y)
    for (s32 x = 0; x < 20; ++x) ASSERT_EQ(At(red, x, y), RED);
  DrawBMP(red, _PMAIN);
  for (s32 y = 0; y < 10; ++y)
    for (s32 x = 0; x < 20; ++x) ASSERT_EQ(At(_PMAIN, x, y), BLACK);
  ReleaseBMP(red);
  delete red;
}

TEST_F(Surfaces, AlphaByteSetsTheSourceOpacity) {
  PBitmap src = CreateBMP(4, 1, BLACK);
  Bar(src, 0, 0, 4, 1, 0x0000FF);  // red
  win32::SetPixel(src->DC, 3, 0, 0x000100);  // a key pixel with key 0x000100
  PBitmap dst = CreateBMP(4, 3, 0xFF0000);  // blue
  DrawBMP(src, dst, 0, 0, 0xFF000100u);  // alpha byte 255: invisible
  EXPECT_EQ(At(dst, 0, 0), 0xFF0000u);
  DrawBMP(src, dst, 0, 1, 0x01000100u);  // alpha byte 1: source at 254/255
  EXPECT_EQ(At(dst, 0, 1), 0x0100FEu);  // red 254, green 0, blue 1
  EXPECT_EQ(At(dst, 3, 1), 0xFF0000u);  // key pixel: destination kept
  DrawBMP(src, dst, 0, 2, 0x00000100u);  // alpha byte 0: opaque copy but for key pixels
  EXPECT_EQ(At(dst, 0, 2), 0x0000FFu);
  EXPECT_EQ(At(dst, 3, 2), 0xFF0000u);
  ReleaseBMP(src);
  ReleaseBMP(dst);
  delete src;
  delete dst;
}

// A blended copy whose destination rectangle reaches past the destination surface: each
// pixel on the surface comes out as it does on a surface large enough for the whole
// rectangle, and a rectangle far larger than any memory (60000 x 60000) costs only what
// is visible.
TEST_F(Surfaces, BlendedCopyIsClippedToTheDestinationSurface) {
  PBitmap src = CreateBMP(7, 5, BLACK);
  for (s32 y = 0; y < 5; ++y)
    for (s32 x = 0; x < 7; ++x) win32::SetPixel(src->DC, x, y, (x * 36u) | (y * 50u) << 8 | 0x400000u);
  win32::SetPixel(src->DC, 2, 2, 0x000100);  // a key pixel
  PBitmap small = CreateBMP(64, 48, NAVY);
  PBitmap large = CreateBMP(300, 200, NAVY);
  for (PBitmap b : {small, large}) {
    Bar(b, 5, 5, 40, 30, ORANGE);
    DrawBMP(src, b, 0, 0, 7, 5, 9, 4, 250, 170, 0x60000100u);  // stretched, alpha byte 0x60
  }
  for (s32 y = 0; y < 48; ++y)
    for (s32 x = 0; x < 64; ++x) ASSERT_EQ(At(small, x, y), At(large, x, y)) << x << "," << y;
  DrawBMP(src, small, 0, 0, 7, 5, 10, 10, 60000, 60000, 0x80000100u);
  EXPECT_NE(At(small, 63, 47), At(large, 63, 47));  // drawn over, to the far corner
  for (PBitmap b : {src, small, large}) ReleaseBMP(b);
}

TEST_F(Surfaces, KeyPixelOfTheBackBufferIsNeverCopiedWithTheDefaultKey) {
  PBitmap back = CreateBMP(640, 640, TRANSPARENT);  // as the back buffer is made
  Bar(back, 0, 0, 640, 640, WHITE);
  win32::SetPixel(back->DC, 5, 5, 0x000100);
  Bar(_PMAIN, 0, 0, 640, 640, NAVY);
  DrawBMP(back, _PMAIN);
  EXPECT_EQ(At(_PMAIN, 5, 5), NAVY);
  EXPECT_EQ(At(_PMAIN, 6, 5), WHITE);
  ReleaseBMP(back);
  delete back;
}

TEST_F(Surfaces, ReleaseGivesBackEveryHandleAndKeepsAtMostTwoWindowContexts) {
  const u32 before = win32::ext::LiveObjectCount();
  for (int i = 0; i < 100; ++i) {
    PBitmap b = CreateBMP(8, 8, RED);
    Circle(4, 4, 3, WHITE);
    DrawBMP(b, _PMAIN, 0, 0, 0x80000000u);  // the blended path makes a temporary surface
    ReleaseBMP(b);
    delete b;
  }
  EXPECT_LE(win32::ext::LiveObjectCount(), before + 1);
}

}  // namespace
