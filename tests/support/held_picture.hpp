// The picture a program's window shows once the program has reached its point and stopped
// drawing: frozen by GRAVITY_FREEZE_AFTER, or asleep waiting for Enter (tribody after its last
// step). For tests that compare a program's pictures across builds, screens or settings.
#pragma once

#include <chrono>
#include <optional>
#include <string>

#include "tests/support/child_process.hpp"
#include "tests/support/x_screen.hpp"

namespace testing_support {

enum class Stop { kFrozen, kWaitsForEnter };

// The window's picture once two captures 250 ms apart agree (the last frame reaches the
// window with the present after it); nullopt, and `why` says what went wrong, when the
// program ends, does not reach its point within `timeout` or has no window on `display`.
std::optional<Image> HeldPicture(ChildProcess& program, const std::string& display, Stop stop,
                                 std::chrono::milliseconds timeout, std::string& why);

}  // namespace testing_support
