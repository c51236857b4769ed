// Passes 2 and 3 of GoNext: moving, recentring, and the erase-then-plot sequence of pixels.
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "driftfield/step.hpp"

namespace {

using driftfield::Grid;
using driftfield::MAXP;
using driftfield::PT;

struct Pixel {
  std::int16_t x, y;
  std::uint16_t colour;
  bool operator==(const Pixel&) const = default;
};

Pixel PixelOf(const PT& p, std::int16_t colour) {
  Pixel pixel{};
  driftfield::Draw(p.PX, p.PY, colour, [&](std::int16_t x, std::int16_t y, std::uint16_t c) {
    pixel = {x, y, c};
  });
  return pixel;
}

Grid SeededField(std::uint64_t seed) {
  rnd::Generator random(seed);
  Grid field;
  driftfield::InitPoint(field, random);
  return field;
}

TEST(DriftfieldStep, AfterEveryStepTheMeanPositionAndMotionAreZero) {
  Grid field = SeededField(5);
  auto no_pixels = [](std::int16_t, std::int16_t, std::uint16_t) {};
  for (int step = 1; step <= 50; ++step) {
    driftfield::GoNext(field, no_pixels);
    double px = 0, py = 0, vx = 0, vy = 0;
    for (std::int32_t PIX = -MAXP; PIX <= MAXP; ++PIX) {
      for (std::int32_t PIY = -MAXP; PIY <= MAXP; ++PIY) {
        px += field[PIX][PIY].PX;
        py += field[PIX][PIY].PY;
        vx += field[PIX][PIY].VX;
        vy += field[PIX][PIY].VY;
      }
    }
    ASSERT_NEAR(px, 0, 1e-11) << "step " << step;
    ASSERT_NEAR(py, 0, 1e-11) << "step " << step;
    ASSERT_NEAR(vx, 0, 1e-14) << "step " << step;
    ASSERT_NEAR(vy, 0, 1e-14) << "step " << step;
  }
}

// Every particle, in row order, is erased at the pixel where it was plotted last (at first:
// where it starts), then plotted in its colour at its new place: twice a step, 1,764 calls.
TEST(DriftfieldStep, EachParticleIsErasedWhereItWasLastPlottedThenReplotted) {
  Grid field = SeededField(11);
  std::vector<Pixel> last;
  for (std::int32_t PIX = -MAXP; PIX <= MAXP; ++PIX)
    for (std::int32_t PIY = -MAXP; PIY <= MAXP; ++PIY) last.push_back(PixelOf(field[PIX][PIY], 0));

  for (int step = 1; step <= 3; ++step) {
    std::vector<Pixel> calls;
    driftfield::GoNext(field, [&](std::int16_t x, std::int16_t y, std::uint16_t c) {
      calls.push_back({x, y, c});
    });
    ASSERT_EQ(calls.size(), 4u * 441);
    for (std::size_t pass = 0; pass < 2; ++pass) {
      std::size_t n = 0;
      for (std::int32_t PIX = -MAXP; PIX <= MAXP; ++PIX) {
        for (std::int32_t PIY = -MAXP; PIY <= MAXP; ++PIY, ++n) {
          const Pixel& erase = calls[pass * 882 + 2 * n];
          const Pixel& plot = calls[pass * 882 + 2 * n + 1];
          ASSERT_EQ(erase, (Pixel{last[n].x, last[n].y, 0})) << "step " << step << ", " << n;
          ASSERT_EQ(plot.colour, driftfield::Colour(PIX, PIY));
          last[n] = plot;
        }
      }
    }
    std::size_t n = 0;
    for (std::int32_t PIX = -MAXP; PIX <= MAXP; ++PIX)
      for (std::int32_t PIY = -MAXP; PIY <= MAXP; ++PIY, ++n)
        ASSERT_EQ(last[n], PixelOf(field[PIX][PIY], driftfield::Colour(PIX, PIY)));
  }
}

// With every pair within distance 1 there is no force: a step moves each particle by its
// velocity, then shifts all of them by the mean of the moved positions and of the velocities.
TEST(DriftfieldStep, WithoutForcesAStepMovesThenSubtractsTheMeans) {
  Grid field;
  double sum_x = 0, sum_y = 0, sum_vx = 0, sum_vy = 0;
  for (std::int32_t PIX = -MAXP; PIX <= MAXP; ++PIX) {
    for (std::int32_t PIY = -MAXP; PIY <= MAXP; ++PIY) {
      field[PIX][PIY] = {0.02 * PIX, 0.02 * PIY, 0.001 * PIY + 0.003, -0.002 * PIX + 0.001};
    }
  }
  const Grid before = field;
  for (std::int32_t PIX = -MAXP; PIX <= MAXP; ++PIX) {
    for (std::int32_t PIY = -MAXP; PIY <= MAXP; ++PIY) {
      const PT& p = before[PIX][PIY];
      sum_x += p.PX + p.VX;
      sum_y += p.PY + p.VY;
      sum_vx += p.VX;
      sum_vy += p.VY;
    }
  }
  driftfield::GoNext(field, [](std::int16_t, std::int16_t, std::uint16_t) {});
  const PT& b = before[4][-2];
  const PT& a = field[4][-2];
  EXPECT_DOUBLE_EQ(a.PX, b.PX + b.VX - sum_x / 441);
  EXPECT_DOUBLE_EQ(a.PY, b.PY + b.VY - sum_y / 441);
  EXPECT_DOUBLE_EQ(a.VX, b.VX - sum_vx / 441);
  EXPECT_DOUBLE_EQ(a.VY, b.VY - sum_vy / 441);
}

// A place too far out to map without overflowing traps at its own Draw call, after the
// calls for the particles before it (here particle 3 of the row order: six calls).
TEST(DriftfieldStep, AMappingThatOverflowsTrapsAtItsOwnDrawCall) {
  Grid field = SeededField(5);
  field[-MAXP][-MAXP + 3].PX = 1.7e308;
  auto no_forces = [](Grid&) {};
  auto put = [](std::int16_t, std::int16_t, std::uint16_t) { std::fputs("put\n", stderr); };
  EXPECT_EXIT(driftfield::GoNext(field, put, no_forces), testing::ExitedWithCode(205),
              "^(put\n){6}Runtime error 205 at \\$");
}

}  // namespace
