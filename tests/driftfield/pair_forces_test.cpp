// Pass 1: the pair loop as written, and every SIMD kernel this CPU can run, on the
// documented edge cases and over a long run; the kernels must give the very same bits.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numbers>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "driftfield/pair_forces.hpp"
#include "driftfield/step.hpp"
#include "tests/support/lane_forms.hpp"

namespace {

using driftfield::G;
using driftfield::Grid;
using driftfield::MAXP;
using driftfield::PT;

struct PassOne {
  std::string name;
  std::function<void(Grid&)> apply;
};

// The plain twin of the kernels (the pair loop over the lanes), which the planner may choose.
constexpr simd::KernelForm<driftfield::PairKernel> kPlainTwin{
    "plain twin", 1, simd::InstructionSet::kPlain, driftfield::PairTilesPlain};

// Every kernel form this CPU runs, on one thread and split between two, and the plain twin.
std::vector<PassOne> KernelPassOnes() {
  std::vector<PassOne> all{{"plain twin", driftfield::KernelPassOne(kPlainTwin, 1)}};
  for (const auto& form : driftfield::SupportedPairForms())
    for (int threads : {1, 2})
      all.push_back({std::string(form.name) + " on " + std::to_string(threads) + " thread(s)",
                     driftfield::KernelPassOne(form, threads)});
  return all;
}

std::vector<PassOne> AllPassOnes() {
  std::vector<PassOne> all = KernelPassOnes();
  all.insert(all.begin(), {"plain pair loop", driftfield::ApplyPairForcesPlain});
  return all;
}

bool SameBits(const Grid& a, const Grid& b) { return std::memcmp(&a, &b, sizeof(Grid)) == 0; }

template <typename F>
void ForEachParticle(F&& f) {
  for (std::int32_t PIX = -MAXP; PIX <= MAXP; ++PIX)
    for (std::int32_t PIY = -MAXP; PIY <= MAXP; ++PIY) f(PIX, PIY);
}

// One particle, P[3][-7], sits at `lone`; the other 440 are scattered within `spread` of the
// origin (all on the origin when spread is 0). Every particle has a velocity of its own; two
// of them have a -0.0 component, which a pair without force must leave as it is.
struct PairCase {
  const char* name;
  double lone_x, lone_y;
  double spread;
  bool pulls;  // whether the lone particle and the others are more than 1 apart
};

constexpr std::int32_t kLoneX = 3, kLoneY = -7;

Grid Build(const PairCase& c) {
  rnd::Generator random(99);
  Grid field;
  ForEachParticle([&](std::int32_t PIX, std::int32_t PIY) {
    const double angle = random.NextUniform() * (2 * std::numbers::pi);
    const double radius = c.spread * random.NextUniform();
    field[PIX][PIY] = {radius * std::cos(angle), radius * std::sin(angle),
                       random.NextUniform() - 0.5, random.NextUniform() - 0.5};
  });
  field[kLoneX][kLoneY].PX = c.lone_x;
  field[kLoneX][kLoneY].PY = c.lone_y;
  field[-10][-10].VX = -0.0;
  field[10][10].VY = -0.0;
  return field;
}

const PairCase kPairCases[] = {
    {"exactly 1 apart: no force", 1, 0, 0, false},
    {"coincident: no force, no trap", 0, 0, 0, false},
    {"just above 1: magnitude G / D", std::nextafter(1.0, 2.0), 0, 0, true},
    {"3-4-5 apart: magnitude G / 5", 3, -4, 0, true},
    {"all pairs within 1: nothing changes", 0.3, 0.3, 0.3, false},
};

TEST(DriftfieldPairForces, EdgeCasesOfThePairLawInEveryImplementation) {
  for (const PairCase& c : kPairCases) {
    const Grid before = Build(c);
    Grid plain = before;
    driftfield::ApplyPairForcesPlain(plain);
    for (const PassOne& pass : AllPassOnes()) {
      SCOPED_TRACE(std::string(c.name) + ", " + pass.name);
      Grid after = before;
      pass.apply(after);
      EXPECT_TRUE(SameBits(after, plain));
      if (!c.pulls) {
        EXPECT_TRUE(SameBits(after, before));
        continue;
      }
      const double D = std::hypot(c.lone_x, c.lone_y);
      double group_dvx = 0, group_dvy = 0;
      ForEachParticle([&](std::int32_t PIX, std::int32_t PIY) {
        if (PIX == kLoneX && PIY == kLoneY) return;
        const double dvx = after[PIX][PIY].VX - before[PIX][PIY].VX;
        const double dvy = after[PIX][PIY].VY - before[PIX][PIY].VY;
        ASSERT_NEAR(std::hypot(dvx, dvy), G / D, G / D * 1e-9);
        ASSERT_GT(dvx * c.lone_x + dvy * c.lone_y, 0) << "pulled towards the lone particle";
        group_dvx += dvx;
        group_dvy += dvy;
      });
      const PT& lone_before = before[kLoneX][kLoneY];
      const PT& lone_after = after[kLoneX][kLoneY];
      EXPECT_NEAR(lone_after.VX - lone_before.VX, -group_dvx, G * 1e-9);
      EXPECT_NEAR(lone_after.VY - lone_before.VY, -group_dvy, G * 1e-9);
    }
  }
}

// A random field in which three particles share one place and velocity for the whole run, so
// that coincident pairs and pairs within distance 1 keep turning up in every tile.
Grid SeededFieldWithCoincidentParticles() {
  rnd::Generator random(20240601);
  Grid field;
  driftfield::InitPoint(field, random);
  field[0][1] = field[0][0];
  field[7][-3] = field[0][0];
  return field;
}

// Each kernel pass runs GoNext as the program does, anticipating the next pass while the
// pixels are handed on (the plain twin, asked for two threads, runs on one).
TEST(DriftfieldPairForces, EveryKernelOnOneAndTwoThreadsMatchesThePairLoopBitForBit) {
  Grid plain = SeededFieldWithCoincidentParticles();
  struct Run {
    std::string name;
    driftfield::KernelPassOne pass;
    Grid field;
  };
  std::vector<Run> runs{{"plain twin", driftfield::KernelPassOne(kPlainTwin, 2), plain}};
  for (const auto& form : driftfield::SupportedPairForms())
    for (int threads : {1, 2})
      runs.push_back({std::string(form.name) + " on " + std::to_string(threads) + " thread(s)",
                      driftfield::KernelPassOne(form, threads), plain});
  auto no_pixels = [](std::int16_t, std::int16_t, std::uint16_t) {};
  for (int step = 1; step <= 1000; ++step) {
    driftfield::GoNext(plain, no_pixels, driftfield::ApplyPairForcesPlain);
    for (Run& run : runs) {
      driftfield::GoNext(run.field, no_pixels, run.pass);
      ASSERT_TRUE(SameBits(run.field, plain)) << run.name << " differs after step " << step;
    }
  }
  EXPECT_EQ(std::memcmp(&plain[0][1], &plain[0][0], sizeof(PT)), 0) << "still coincident";
}

// The program may change its form or thread count between any two steps, also between a
// pass anticipated and the call that takes it: every change gives the pair loop's bits.
class EverChangingPass {
 public:
  EverChangingPass() {
    for (const auto& form : driftfield::SupportedPairForms())
      for (int threads : {2, 1}) passes_.emplace_back(form, threads);
  }
  void operator()(Grid& field) const { Next()(field); }
  void Anticipate(const Grid& field) const { Next().Anticipate(field); }

 private:
  const driftfield::KernelPassOne& Next() const {
    // Steps of three through one more than their count: each pass meets others both ways.
    turn_ = (turn_ + 3) % (passes_.size() + 1);
    return passes_[turn_ % passes_.size()];
  }
  std::vector<driftfield::KernelPassOne> passes_;
  mutable std::size_t turn_ = 0;
};

TEST(DriftfieldPairForces, ChangingTheFormOrThreadCountMidRunKeepsThePairLoopsBits) {
  Grid plain = SeededFieldWithCoincidentParticles();
  Grid changing = plain;
  const EverChangingPass pass;
  auto no_pixels = [](std::int16_t, std::int16_t, std::uint16_t) {};
  for (int step = 1; step <= 300; ++step) {
    driftfield::GoNext(plain, no_pixels, driftfield::ApplyPairForcesPlain);
    driftfield::GoNext(changing, no_pixels, pass);
    ASSERT_TRUE(SameBits(changing, plain)) << "differs after step " << step;
  }
}

// A pass anticipated for a field that then changes (a caller moving a particle, or another
// field altogether) is thrown away: the call computes the pass for the field it is given.
TEST(DriftfieldPairForces, AnAnticipatedPassForAFieldThatChangedIsNotUsed) {
  for (const auto& form : driftfield::SupportedPairForms()) {
    SCOPED_TRACE(form.name);
    const driftfield::KernelPassOne pass(form, 2);
    Grid field = SeededFieldWithCoincidentParticles();
    pass.Anticipate(field);
    field[2][3].PX = std::nextafter(field[2][3].PX, 100.0);
    Grid expected = field;
    driftfield::ApplyPairForcesPlain(expected);
    pass(field);
    EXPECT_TRUE(SameBits(field, expected)) << "moved particle";

    rnd::Generator random(7);
    Grid other;
    driftfield::InitPoint(other, random);
    pass.Anticipate(field);
    Grid other_expected = other;
    driftfield::ApplyPairForcesPlain(other_expected);
    driftfield::KernelPassOne(form, 1)(other);  // another call altogether in between
    EXPECT_TRUE(SameBits(other, other_expected)) << "other field, one thread";
    pass.Anticipate(field);
    Grid same = field;
    driftfield::ApplyPairForcesPlain(same);
    pass(field);
    EXPECT_TRUE(SameBits(field, same)) << "the anticipated field itself";
  }
}

driftfield::FieldLanes LanesOf(const Grid& field) {
  driftfield::FieldLanes lanes;
  int n = 0;
  ForEachParticle([&](std::int32_t PIX, std::int32_t PIY) {
    const PT& p = field[PIX][PIY];
    lanes.px[n] = p.PX, lanes.py[n] = p.PY, lanes.vx[n] = p.VX, lanes.vy[n] = p.VY;
    ++n;
  });
  return lanes;
}

bool SameVelocities(const driftfield::FieldLanes& a, const driftfield::FieldLanes& b) {
  return std::memcmp(a.vx, b.vx, sizeof a.vx) == 0 && std::memcmp(a.vy, b.vy, sizeof a.vy) == 0;
}

// The two ways a pass on two threads can go: the second thread takes the high share before
// the low share needs its first cross row, or it has not come by then and the low share's
// thread does the whole pass. Both must give the bits of the pass on one thread.
TEST(DriftfieldPairForces, EitherThreadMayTakeTheHighShareWithTheSameBits) {
  const Grid field = SeededFieldWithCoincidentParticles();
  for (const auto& form : driftfield::SupportedPairForms()) {
    SCOPED_TRACE(form.name);
    driftfield::FieldLanes whole = LanesOf(field);
    form.function(whole, {});
    const int split = driftfield::SplitBlock(form.lanes);
    std::vector<double> terms(static_cast<std::size_t>(driftfield::CrossDoubles(form.lanes, split)));

    for (bool helper_takes_it : {true, false}) {
      SCOPED_TRACE(helper_takes_it ? "helper took it" : "low share's thread did it all");
      driftfield::FieldLanes lanes = LanesOf(field);
      driftfield::CrossRows cross;
      cross.terms = terms.data();
      cross.high_open = true;
      std::thread helper;
      if (helper_takes_it) {
        ASSERT_TRUE(driftfield::TakeHighShare(cross));
        helper = std::thread([&] { form.function(lanes, {driftfield::PairPart::kHigh, split, &cross}); });
      }
      form.function(lanes, {driftfield::PairPart::kLow, split, &cross});
      if (helper.joinable()) helper.join();
      EXPECT_EQ(cross.taken_by_low, !helper_takes_it);
      EXPECT_TRUE(SameVelocities(lanes, whole));
    }
  }
}

// Widest first, down to the set every core of the architecture has.
TEST(DriftfieldPairForces, TheFormsAreThoseThisCpuRunsWidestFirst) {
  using enum simd::InstructionSet;
  const testing_support::LaneForm architecture_forms[] = {
#if defined(__x86_64__)
      {"AVX-512", 8, kAvx512}, {"AVX2", 4, kAvx2}, {"SSE2", 2, kSse2},
#elif defined(__aarch64__)
      {"NEON", 2, kNeon},
#endif
  };
  EXPECT_EQ(testing_support::LaneFormsOf(driftfield::SupportedPairForms()),
            testing_support::ThoseThisCpuRuns(architecture_forms));
}

}  // namespace
