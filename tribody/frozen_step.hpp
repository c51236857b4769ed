// The step a frozen run stopped at (GRAVITY_FREEZE_AFTER, runtime/freeze.hpp). The lane forms
// hand their pixels on a few dozen steps late, and only those that could change the picture,
// so where the freeze comes the step of its frame is not known: it is found afterwards by
// running the turn it came in again from that turn's start, counting the pixels handed on.
#pragma once

#include <cstdint>
#include <optional>

#include "tribody/run_kernels.hpp"

namespace tribody {

struct StepsDone {
  std::int32_t done;
  std::int32_t total;
  bool operator==(const StepsDone&) const = default;
};

// Run's note that a turn of `length` steps of `form` (one call) starts from the bodies as
// they are, after `done` of the run's `total`; kept only while a freeze is armed, when it
// also sets the hook that tells the page the steps done before it is told "paused".
void NoteTurn(RunKernel* form, std::int32_t done, std::int32_t length, std::int32_t total);

// Where the frame that froze (or freezes) came: the steps before the noted turn and those of
// it up to the one whose pixels reach the frames the turn had left. Empty when no turn was
// noted, or when the whole turn does not reach the freeze.
std::optional<StepsDone> StepsAtFreeze();

}  // namespace tribody
