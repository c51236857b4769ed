// Hostile calls into the display library, as one table: each either stops the program with
// its run-time error (the report line and the exit code) or returns having visited no more
// of the rasterizer's rows and pixels than it changed, plus the surface's width and height
// and a constant (work counted, not timed).
//
// Every call gets a fresh 640 x 480 black surface S and a released surface R; _PMAIN stays
// null, as before CreateWin.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>

#include "display/display.hpp"
#include "platform/win32/gdi/gdi.hpp"

namespace {

using namespace display;

constexpr s32 kWidth = 640, kHeight = 480;
constexpr std::uint64_t kConstantWork = 64;
constexpr u32 kU31 = 2147483648u;  // just above the signed range
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInfinity = std::numeric_limits<double>::infinity();

struct Surfaces {
  PBitmap S = CreateBMP(kWidth, kHeight, BLACK);
  PBitmap R = CreateBMP(8, 8, BLACK);
  Surfaces() { ReleaseBMP(R); }
  ~Surfaces() { ReleaseBMP(S); }
};

struct HostileCall {
  const char* name;
  std::function<void(Surfaces&)> call;
  int exit_code;            // 0: the call returns
  const char* why = "";     // the line before the report that names the misuse, if any
};

// What the report of a bad surface says first (no character in them is special in a pattern).
constexpr const char* kNull = "a drawing call on a null surface";
constexpr const char* kReleased = "a drawing call on a released surface: ReleaseBMP gave it back";
constexpr const char* kNoWindowYet = "a drawing call before CreateWin: the window has no surface yet";

void PrintTo(const HostileCall& c, std::ostream* out) { *out << c.name; }

const HostileCall kCalls[] = {
    // Bad surfaces: 216, the misuse named.
    {"null_bar", [](Surfaces&) { Bar(nullptr, 0, 0, 1, 1, RED); }, 216, kNull},
    {"null_ellipse", [](Surfaces&) { Ellipse(nullptr, 5, 5, 2, 2, 0, TWO_PI, RED, RED); }, 216, kNull},
    {"null_clear", [](Surfaces&) { Clear(nullptr, RED); }, 216, kNull},
    {"null_blit_source", [](Surfaces& s) { DrawBMP(nullptr, s.S); }, 216, kNull},
    {"null_blit_target", [](Surfaces& s) { DrawBMP(s.S, nullptr, 0, 0, 0); }, 216, kNull},
    {"null_blended_blit", [](Surfaces& s) { DrawBMP(s.S, nullptr, 0, 0, 4, 4, 0, 0, 4, 4, 127u << 24); }, 216, kNull},
    {"null_text", [](Surfaces&) { DrawTextXY(nullptr, "60", 0, 0, WHITE); }, 216, kNull},
    {"null_font", [](Surfaces&) { SetFont(nullptr); }, 216, kNull},
    {"null_pen", [](Surfaces&) { SetPenColor(nullptr, RED); }, 216, kNull},
    {"null_copy_of", [](Surfaces&) { CreateBMP(nullptr); }, 216, kNull},
    {"released_bar", [](Surfaces& s) { Bar(s.R, 0, 0, 1, 1, RED); }, 216, kReleased},
    {"released_blit_source", [](Surfaces& s) { DrawBMP(s.R, s.S); }, 216, kReleased},
    {"released_blit_target", [](Surfaces& s) { DrawBMP(s.S, s.R, 0, 0, 0); }, 216, kReleased},
    {"released_text", [](Surfaces& s) { DrawTextXY(s.R, "60", 0, 0, WHITE); }, 216, kReleased},
    {"clear_before_createwin", [](Surfaces&) { Clear(); }, 216, kNoWindowYet},
    {"circle_before_createwin", [](Surfaces&) { Circle(10, 10, 5, WHITE); }, 216, kNoWindowYet},
    {"pixel_before_createwin", [](Surfaces&) { SetPixel(0, 0, WHITE); }, 216, kNoWindowYet},
    {"text_before_createwin", [](Surfaces&) { DrawTextXY("60", 0, 0, WHITE); }, 216, kNoWindowYet},
    {"font_before_createwin", [](Surfaces&) { SetFont(); }, 216, kNoWindowYet},
    {"frame_before_createwin", [](Surfaces&) { FreshWin(); }, 216, kNoWindowYet},
    // Values outside what the platform takes: 201, 215, 207.
    {"bar_sum_overflows", [](Surfaces& s) { Bar(s.S, -5, 2147483600, 1, 100, RED); }, 215},
    {"ellipse_box_overflows", [](Surfaces& s) { Ellipse(s.S, 2147483000, 0, 1000, 1, 0, 1, RED, RED); }, 215},
    // A NaN angle reaches the rounding of a radial point: an invalid operation, as on the FPU.
    {"ellipse_nan_angle", [](Surfaces& s) { Ellipse(s.S, 5, 5, 2, 2, kNaN, 0, RED, RED); }, 207},
    {"ellipse_infinite_angle", [](Surfaces& s) { Ellipse(s.S, 5, 5, 2, 2, kInfinity, 0, RED, RED); }, 207},
    {"blended_blit_too_wide", [](Surfaces& s) { DrawBMP(s.S, s.S, 0, 0, kU31, 1, 1u << 24); }, 201},
    {"text_beyond_signed_x", [](Surfaces& s) { DrawTextXY(s.S, "60", kU31, 0, WHITE); }, 201},
    {"surface_beyond_signed_size", [](Surfaces&) { CreateBMP(kU31, 1, BLACK); }, 201},
    // Calls that return, costing what they touch.
    {"far_ellipse", [](Surfaces& s) { Ellipse(s.S, -1000000000, 240, 1100000000, 100, 0, TWO_PI, RED, BLUE); }, 0},
    {"far_circle", [](Surfaces& s) { Ellipse(s.S, -1000000000, 240, 1000000300, 1000000300, 0, TWO_PI, WHITE, WHITE); }, 0},
    {"far_circle_two_colours", [](Surfaces& s) { Ellipse(s.S, -1000000000, 240, 1000000300, 1000000300, 0, TWO_PI, RED, BLUE); }, 0},
    {"far_ellipse_upward_radius", [](Surfaces& s) { Ellipse(s.S, 320, 1000000000, 100, 1000000000, 4.71238898038469, 4.71238898038469, RED, BLUE); }, 0},
    {"disc_from_far_below", [](Surfaces& s) { Ellipse(s.S, 320, 1000000000, 999999800, 999999800, 0, TWO_PI, WHITE, WHITE); }, 0},
    {"disc_from_far_above", [](Surfaces& s) { Ellipse(s.S, 320, -1000000000, 1000000200, 1000000200, 0, TWO_PI, WHITE, WHITE); }, 0},
    {"box_off_the_surface", [](Surfaces& s) { Ellipse(s.S, -2000000000, -2000000000, 100000000, 100000000, 0, TWO_PI, RED, BLUE); }, 0},
    {"far_sector", [](Surfaces& s) { Ellipse(s.S, -1000000000, 240, 1100000000, 100, 0.01, -0.01, RED, BLUE); }, 0},
    {"huge_bar", [](Surfaces& s) { Bar(s.S, -1000000000, -1000000000, 2000000000, 2000000000, RED); }, 0},
    {"negative_sizes_blit", [](Surfaces& s) { DrawBMP(s.S, s.S, 0, 0, 4294967295u, 4294967295u, 0); }, 0},
    {"release_null_and_twice", [](Surfaces& s) { ReleaseBMP(nullptr); ReleaseBMP(s.R); }, 0},
    {"text_far_right", [](Surfaces& s) { DrawTextXY(s.S, std::string(100000, 'W'), 2147483647, 0, WHITE); }, 0},
};

std::uint64_t ChangedPixels(PBitmap b) {
  std::uint64_t changed = 0;
  for (s32 y = 0; y < kHeight; ++y)
    for (s32 x = 0; x < kWidth; ++x) changed += win32::GetPixel(b->DC, x, y) != BLACK;
  return changed;
}

class HostileCalls : public ::testing::TestWithParam<HostileCall> {};

TEST_P(HostileCalls, EndWithTheirErrorOrCostWhatTheyTouch) {
  const HostileCall& c = GetParam();
  if (c.exit_code != 0) {
    const std::string why = *c.why != '\0' ? std::string(c.why) + "\n" : "";
    const std::string report =
        "^" + why + "Runtime error " + std::to_string(c.exit_code) + " at \\$[0-9A-F]{16}\n";
    EXPECT_EXIT(
        {
          Surfaces s;
          c.call(s);
          std::_Exit(0);
        },
        ::testing::ExitedWithCode(c.exit_code), report);
    return;
  }
  Surfaces s;
  const std::uint64_t before = win32::ext::RasterSteps();
  c.call(s);
  const std::uint64_t work = win32::ext::RasterSteps() - before;
  EXPECT_LE(work, ChangedPixels(s.S) + kWidth + kHeight + kConstantWork);
}

INSTANTIATE_TEST_SUITE_P(Table, HostileCalls, ::testing::ValuesIn(kCalls),
                         [](const auto& test) { return std::string(test.param.name); });

// The far ellipse (its centre a billion pixels left of the surface) draws what it should:
// its right end covers the surface between its top and bottom rows, in the fill colour, with
// the radius along the centre row.
TEST(HostileCallsPixels, FarEllipseCoversItsRowsWithTheRadiusAlongTheMiddle) {
  Surfaces s;
  Ellipse(s.S, -1000000000, 240, 1100000000, 100, 0, TWO_PI, RED, BLUE);
  EXPECT_EQ(win32::GetPixel(s.S->DC, 320, 240), RED);
  EXPECT_EQ(win32::GetPixel(s.S->DC, 320, 200), BLUE);
  EXPECT_EQ(win32::GetPixel(s.S->DC, 320, 139), BLACK);
  EXPECT_EQ(win32::GetPixel(s.S->DC, 320, 341), BLACK);
}

}  // namespace
