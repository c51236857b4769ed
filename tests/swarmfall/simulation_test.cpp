#include <bit>
#include <cfenv>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "program_support/random/random.hpp"
#include "runtime/fp_traps.hpp"
#include "swarmfall/simulation.hpp"

namespace swarmfall {
namespace {

using Swarm = rt::CheckedArray<TObj, 0, MAXP - 1>;

struct StepForm {
  std::string name;
  std::function<void()> step;
};

// The reference, the plain twin and every pull kernel this CPU runs.
std::vector<StepForm> StepForms() {
  std::vector<StepForm> forms{{"reference", SubStepReference},
                              {"plain", [] { SubStepWith(SumPullsPlain); }}};
  for (const auto& form : SupportedPullForms())
    forms.push_back({form.name, [kernel = form.function] { SubStepWith(kernel); }});
  return forms;
}

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

bool SameBits(const TObj& a, const TObj& b) {
  return SameBits(a.P.X, b.P.X) && SameBits(a.P.Y, b.P.Y) && SameBits(a.V.X, b.V.X) &&
         SameBits(a.V.Y, b.V.Y) && SameBits(a.A.X, b.A.X) && SameBits(a.A.Y, b.A.Y) &&
         SameBits(a.M, b.M) && SameBits(a.R, b.R) && a.C == b.C;
}

// Index of the first body whose bits differ, or -1.
int FirstDifference(const Swarm& a, const Swarm& b) {
  for (int i = 0; i < MAXP; ++i)
    if (!SameBits(a[i], b[i])) return i;
  return -1;
}

// Traps on, as in the program: a 0/0 anywhere, masked lanes included, ends the test binary
// with run-time error 207.
class SwarmStep : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_settings_ = {STEP, BASE};
    rt::EnableFpTraps();
  }
  void TearDown() override {
    rt::MaskFpTrapsForThisThread();
    std::feclearexcept(FE_ALL_EXCEPT);
    STEP = saved_settings_.first;
    BASE = saved_settings_.second;
  }

  // Every body massless, at rest and far from the others, so that only the bodies a test
  // places pull anyone.
  static void EmptySwarm() {
    for (int i = 0; i < MAXP; ++i) PL[i] = OBJ(VCT(1000.0 + 10.0 * i, -1000), VCT(0, 0), 0, 1);
  }

  static Swarm RunFrom(const Swarm& start, const std::function<void()>& step, int sub_steps) {
    PL = start;
    for (int s = 0; s < sub_steps; ++s) step();
    return PL;
  }

 private:
  std::pair<std::uint32_t, double> saved_settings_;
};

TEST_F(SwarmStep, InitPlLaysTheLatticeAndDrawsTwoVelocitiesPerBodyInOrder) {
  InitPl(7);
  rnd::Generator draws(7);
  for (int i = 0; i < MAXP; ++i) {
    const double u1 = draws.NextUniform();
    const double u2 = draws.NextUniform();
    ASSERT_EQ(PL[i].P.X, i / 16 - 8) << "body " << i;
    ASSERT_EQ(PL[i].P.Y, i % 16 - 8) << "body " << i;
    ASSERT_EQ(PL[i].V.X, u1) << "body " << i;
    ASSERT_EQ(PL[i].V.Y, u2) << "body " << i;
    ASSERT_TRUE(PL[i].M == 1 && PL[i].R == 1 && PL[i].C == 0xFFFFFF && PL[i].A.X == 0 &&
                PL[i].A.Y == 0)
        << "body " << i;
  }
}

struct PairCase {
  Vector offset;    // of the pulling body from the pulled one at the origin
  Vector expected;  // acceleration of the one at the origin
};

TEST_F(SwarmStep, PairPullIsInverseSquareClampedAtContact) {
  const PairCase cases[] = {
      {{0, 0}, {0, 0}},                    // same position: no pull
      {{0.5, 0}, {0.25, 0}},               // deep contact: 1 / 2^2
      {{0, -1.5}, {0, -0.25}},
      {{2, 0}, {0.25, 0}},                 // just touching
      {{4, 0}, {1.0 / 16, 0}},
      {{3, 4}, {(3.0 / 5) / 25, (4.0 / 5) / 25}},
  };
  for (const auto& form : StepForms()) {
    for (const auto& c : cases) {
      EmptySwarm();
      PL[0] = OBJ(VCT(0, 0), VCT(0, 0), 1, 1);
      PL[1] = OBJ(c.offset, VCT(0, 0), 1, 1);
      form.step();
      const std::string where =
          form.name + ", offset (" + std::to_string(c.offset.X) + ", " + std::to_string(c.offset.Y) + ")";
      EXPECT_EQ(PL[0].A.X, c.expected.X) << where;
      EXPECT_EQ(PL[0].A.Y, c.expected.Y) << where;
      EXPECT_EQ(PL[1].A.X, -c.expected.X) << where;
      EXPECT_EQ(PL[1].A.Y, -c.expected.Y) << where;
    }
  }
}

TEST_F(SwarmStep, VelocityIsUpdatedBeforeItMovesTheBody) {
  for (const auto& form : StepForms()) {
    EmptySwarm();
    PL[0] = OBJ(VCT(0, 0), VCT(0, 0), 1, 1);
    PL[1] = OBJ(VCT(2, 0), VCT(0, 0), 4, 1);  // pulls body 0 with A = (4 / 2^2, 0) = (1, 0)
    form.step();
    EXPECT_EQ(PL[0].A.X, 1) << form.name;
    EXPECT_EQ(PL[0].V.X, 0.1) << form.name;
    EXPECT_EQ(PL[0].P.X, 0.1 * 0.1) << form.name;
    EXPECT_EQ(PL[0].P.Y, 0) << form.name;
  }
}

TEST_F(SwarmStep, LanesMatchTheReferenceBitForBitOver500SubSteps) {
  InitPl(20260613);
  const Swarm start = PL;
  const Swarm reference = RunFrom(start, SubStepReference, 500);
  ASSERT_NE(FirstDifference(start, reference), -1);
  for (const auto& form : StepForms()) {
    EXPECT_EQ(FirstDifference(RunFrom(start, form.step, 500), reference), -1) << form.name;
  }
}

// Bodies that share a position (pairs moving as one, and pairs that only start together)
// and bodies in contact on every sub-step: the masked lanes and the contact clamp.
TEST_F(SwarmStep, LanesMatchTheReferenceThroughContactsAndCoincidentPositions) {
  InitPl(99);
  for (int i = 0; i < 32; i += 2) PL[i + 1] = PL[i];
  for (int i = 100; i < 110; i += 2) {
    PL[i + 1].P = PL[i].P;
    PL[i + 1].V = VCT(-PL[i].V.X, PL[i].V.Y);
  }
  const Swarm start = PL;
  const Swarm reference = RunFrom(start, SubStepReference, 300);
  ASSERT_TRUE(SameBits(reference[0].P.X, reference[1].P.X) &&
              SameBits(reference[0].P.Y, reference[1].P.Y))
      << "the pairs moving as one must still share a position";
  for (const auto& form : StepForms()) {
    EXPECT_EQ(FirstDifference(RunFrom(start, form.step, 300), reference), -1) << form.name;
  }
}

TEST_F(SwarmStep, FrameRunsStepSubSteps) {
  InitPl(3);
  const Swarm start = PL;
  STEP = 3;
  RunSubSteps();
  EXPECT_EQ(FirstDifference(PL, RunFrom(start, SubStep, 3)), -1);
  PL = start;
  STEP = 0;
  RunSubSteps();
  EXPECT_EQ(FirstDifference(PL, start), -1);
}

TEST(SwarmFrame, StepBeyondASigned32BitCountIsRangeError) {
  EXPECT_EXIT(
      {
        STEP = 2147483648u;
        RunSubSteps();
      },
      ::testing::ExitedWithCode(201), "Runtime error 201");
}

}  // namespace
}  // namespace swarmfall
