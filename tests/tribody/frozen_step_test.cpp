// A frozen run names the step whose pixel froze it: for every form, with the freeze at the
// first pixels, about the end of a turn or a batch and deep inside one, the step found is
// the first whose pixels reach the frame that froze, counted by a run of that form.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "runtime/freeze.hpp"
#include "tribody/frozen_step.hpp"
#include "tribody/run_kernels.hpp"
#include "tribody/simulation.hpp"

namespace {

struct Form {
  std::string name;
  tribody::RunKernel* run;
};

std::vector<Form> EveryForm() {
  std::vector<Form> forms{{"plain", tribody::RunPlain}};
  for (const auto& form : tribody::SupportedRunForms()) forms.push_back({form.name, form.function});
  return forms;
}

std::uint64_t counted = 0;
void Count(std::int16_t, std::int16_t, std::uint16_t) { ++counted; }

// The pixels the program's first `steps` steps hand on, in Run's batches and turns.
std::uint64_t PixelsOfFirst(tribody::RunKernel* form, std::int32_t steps) {
  tribody::Init();
  counted = 0;
  tribody::RunWith(form, steps, Count);
  return counted;
}

// A pixel as graph::PutPixel counts it, but where it would freeze, the step the freeze
// reports is taken and the run goes on uncounted.
std::optional<tribody::StepsDone> at_freeze;
void CountTowardsFreeze(std::int16_t, std::int16_t, std::uint16_t) {
  if (rt::frames_before_freeze != 0 && --rt::frames_before_freeze == 0) {
    ASSERT_NE(rt::before_freeze, nullptr);
    at_freeze = tribody::StepsAtFreeze();
  }
}

std::optional<tribody::StepsDone> FrozenAt(tribody::RunKernel* form, std::uint64_t frames,
                                           std::int32_t total) {
  tribody::Init();
  at_freeze.reset();
  rt::frames_before_freeze = frames;
  tribody::RunWith(form, total, CountTowardsFreeze);
  rt::frames_before_freeze = 0;
  return at_freeze;
}

TEST(TribodyFreeze, TheStepFoundIsTheFirstWhosePixelsReachTheFrozenFrame) {
  constexpr std::int32_t kTotal = 2 * tribody::kRunBatchSteps;
  for (const Form& form : EveryForm()) {
    const std::uint64_t first_turn = PixelsOfFirst(form.run, tribody::kRunTurnSteps);
    const std::uint64_t first_batch = PixelsOfFirst(form.run, tribody::kRunBatchSteps);
    const struct {
      const char* name;
      std::uint64_t frames;
    } cases[] = {{"the first pixel", 1},
                 {"the first few steps' pixels", 1000},
                 {"the last of the first turn", first_turn},
                 {"just past the first turn", first_turn + 1},
                 {"just past the first batch", first_batch + 1},
                 {"deep in a turn", first_batch + first_turn / 2}};
    for (const auto& c : cases) {
      SCOPED_TRACE(form.name + ", " + c.name + ": " + std::to_string(c.frames) + " frames");
      const auto frozen = FrozenAt(form.run, c.frames, kTotal);
      ASSERT_TRUE(frozen.has_value());
      EXPECT_EQ(frozen->total, kTotal);
      const std::int32_t s = frozen->done;
      EXPECT_LT(PixelsOfFirst(form.run, s - 1), c.frames);
      EXPECT_GE(PixelsOfFirst(form.run, s), c.frames);
    }
  }
}

// The page's ?freeze=4000000 (pages.test.mjs expects these figures): every lane form stops
// at the same step; the plain form, which hands on all four points of every step, at the
// 1,000,000th.
TEST(TribodyFreeze, ThePagesFrozenRunStopsAtTheSameStepInEveryLaneForm) {
  constexpr std::int32_t kTotal = 4 * tribody::kRunBatchSteps;
  EXPECT_EQ(FrozenAt(tribody::RunPlain, 4'000'000, kTotal),
            (tribody::StepsDone{1'000'000, kTotal}));
  for (const auto& form : tribody::SupportedRunForms()) {
    EXPECT_EQ(FrozenAt(form.function, 4'000'000, kTotal), (tribody::StepsDone{3'189'040, kTotal}))
        << form.name;
  }
}

TEST(TribodyFreeze, NoStepIsFoundWhenNoFreezeWasArmed) {
  EXPECT_EQ(FrozenAt(tribody::RunPlain, 0, 100), std::nullopt);
}

}  // namespace
