/*
 * Waits for a program to reach its stopping point, finds its window by process id, then captures
 * it repeatedly until the picture settles. Every early return fills in the reason, with the
 * program's stderr appended.
 */
#include "tests/support/held_picture.hpp"

#include <thread>
#include <utility>

namespace testing_support {

using namespace std::chrono_literals;

std::optional<Image> HeldPicture(ChildProcess& program, const std::string& display, Stop stop,
                                 std::chrono::milliseconds timeout, std::string& why) {
  const bool reached = WaitUntil(
      [&] {
        // An ended program also stops the wait, since it can no longer reach its point; the check
        // below tells this case apart.
        if (!program.Running()) return true;
        return stop == Stop::kWaitsForEnter
                   ? program.MainThreadSleeping()
                   : program.Stderr().find("frozen after") != std::string::npos;
      },
      timeout);
  if (!reached || !program.Running()) {
    why = (reached ? "it ended: " : "it did not reach its point: ") + program.Stderr();
    return std::nullopt;
  }
  XScreen screen(display);
  const auto window = screen.FindWindowByPid(program.pid(), 10s);
  if (!window) {
    why = "it has no window: " + program.Stderr();
    return std::nullopt;
  }
  Image picture = screen.Capture(*window);
  // Each capture is compared with the one just before it, so a late frame only starts another
  // round.
  WaitUntil(
      [&] {
        std::this_thread::sleep_for(250ms);
        Image again = screen.Capture(*window);
        const bool held = again.pixels == picture.pixels;
        picture = std::move(again);
        return held;
      },
      20s);
  return picture;
}

}  // namespace testing_support
