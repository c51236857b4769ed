#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "orrery/simulation.hpp"
#include "orrery/sub_step_kernels.hpp"

namespace orrery {
namespace {

// The program's start: all six bodies zero, then SetBodies.
void StartBodies() {
  OBJA = {};
  SetBodies();
}

TEST(Orrery, StartingAccelerationsSumThePullsInIndexOrder) {
  StartBodies();
  SubStep();
  for (int i : {3, 4}) {
    EXPECT_EQ(OBJA[i].A.X, 0) << "body " << i;
    EXPECT_EQ(OBJA[i].A.Y, 0) << "body " << i;
    EXPECT_EQ(OBJA[i].A.Z, 0) << "body " << i;
  }
  // Pulls on body 1 from bodies -1, 0 and 2 (3 and 4 are massless).
  EXPECT_EQ(OBJA[1].A.X, -0.01 / 121 + 0.01 / 81 - 0.25);
  EXPECT_EQ(OBJA[1].A.Y, 0);
  EXPECT_EQ(OBJA[1].A.Z, 0);
}

struct PairCase {
  double gap;       // of the pulling body (mass 1) from the pulled one at the origin, along X
  double expected;  // A.X of the one at the origin
};

TEST(Orrery, BodiesCloserThanTheThresholdIgnoreEachOther) {
  const PairCase cases[] = {{0, 0}, {0.00001, 0}, {0.00002, 1 / (0.00002 * 0.00002)}, {2, 0.25}};
  for (const auto& c : cases) {
    OBJA = {};
    OBJA[1] = OBJ(VCT(c.gap, 0, 0), VCT(0, 0, 0), 1, kRed);
    SubStep();
    EXPECT_EQ(OBJA[0].A.X, c.expected) << "gap " << c.gap;
  }
}

TEST(Orrery, VelocityIsUpdatedBeforeItMovesTheBody) {
  OBJA = {};
  OBJA[1] = OBJ(VCT(1, 0, 0), VCT(0, 0, 0), 1, kRed);  // gives body 0 A = (1, 0, 0)
  SubStep();
  EXPECT_EQ(OBJA[0].A.X, 1);
  EXPECT_EQ(OBJA[0].V.X, 0.02);
  EXPECT_EQ(OBJA[0].P.X, 0.02 * 20 / 1000);
}

// They stay at the origin for some 40 frames, until rounding breaks the symmetry of the
// pulls, and are flung out soon after.
TEST(Orrery, MasslessBodiesThreeAndFourMoveAsOne) {
  StartBodies();
  for (int frame = 0; frame < 80; ++frame) {
    for (int s = 0; s < 1000; ++s) {
      SubStep();
      const TObj& a = OBJA[3];
      const TObj& b = OBJA[4];
      ASSERT_TRUE(a.P.X == b.P.X && a.P.Y == b.P.Y && a.P.Z == b.P.Z && a.V.X == b.V.X &&
                  a.V.Y == b.V.Y && a.V.Z == b.V.Z)
          << "frame " << frame << ", sub-step " << s;
    }
  }
  EXPECT_GT(ABS(OBJA[3].P), 100) << "they should have been flung out by now";
}

// OBJA's bytes, then D's.
struct Snapshot {
  unsigned char bytes[6 * sizeof(TObj) + sizeof(Vector)];
  bool operator==(const Snapshot& o) const { return std::memcmp(bytes, o.bytes, sizeof bytes) == 0; }
};

Snapshot Seen() {
  Snapshot run;
  std::memcpy(run.bytes, OBJA.data(), 6 * sizeof(TObj));
  std::memcpy(run.bytes + 6 * sizeof(TObj), &D, sizeof D);
  return run;
}

// The program's start through the frames that fling bodies 3 and 4 out, and pairs on either
// side of the 0.00001 threshold (with -0 and +0 coordinates) in both orders.
TEST(OrreryFrame, EveryFormOfTheSubStepsGivesSubStepsBitsAfterEachFrame) {
  struct Start {
    const char* name;
    void (*set)();
    int frames;
  };
  const Start starts[] = {
      {"the program's start", StartBodies, 90},
      {"pairs about the threshold",
       [] {
         OBJA = {};
         OBJA[-1] = OBJ(VCT(-0.0, 0, 0), VCT(0, 0, -0.0), 1, kRed);
         OBJA[0] = OBJ(VCT(0.00001, 0, 0), VCT(-0.0, 0, 0), 2, kRed);
         OBJA[1] = OBJ(VCT(0, 0.00002, -0.0), VCT(0, 0, 0), 0.5, kRed);
         OBJA[2] = OBJ(VCT(3, 4, 0), VCT(0, 0.1, 0), 0, kRed);
         OBJA[3] = OBJ(VCT(3, 4, 0.000009), VCT(0, 0, 0), 1, kRed);
       },
       3},
  };
  std::vector<std::pair<std::string, SubStepKernel*>> forms;
  for (const auto& form : SupportedSubStepForms()) forms.emplace_back(form.name, form.function);
  ASSERT_FALSE(forms.empty());
  for (const Start& start : starts) {
    start.set();
    std::vector<Snapshot> plain;
    for (int frame = 0; frame < start.frames; ++frame) {
      for (std::uint32_t s = 0; s < STEP; ++s) SubStep();
      plain.push_back(Seen());
    }
    for (const auto& [name, kernel] : forms) {
      SCOPED_TRACE(std::string(start.name) + ", " + name);
      start.set();
      for (int frame = 0; frame < start.frames; ++frame) {
        kernel(static_cast<std::int32_t>(STEP));
        ASSERT_EQ(Seen(), plain[static_cast<std::size_t>(frame)]) << "frame " << frame;
      }
    }
    // As the program's review may have them: another form every frame.
    SCOPED_TRACE(std::string(start.name) + ", the forms taking turns");
    start.set();
    for (int frame = 0; frame < start.frames; ++frame) {
      forms[static_cast<std::size_t>(frame) % forms.size()].second(static_cast<std::int32_t>(STEP));
      ASSERT_EQ(Seen(), plain[static_cast<std::size_t>(frame)]) << "frame " << frame;
    }
  }
}

TEST(OrreryFrame, StepBeyondASigned32BitCountIsRangeError) {
  EXPECT_EXIT(
      {
        STEP = 2147483648u;
        RunSubSteps();
      },
      ::testing::ExitedWithCode(201), "Runtime error 201");
}

}  // namespace
}  // namespace orrery
