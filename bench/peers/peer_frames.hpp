// What both peer programs share: how many frames to run, the frame-rate counter their text
// shows, and the frame loop itself, which is swarmfall's: the same seeded lattice, the same
// sub-steps, the same DrawAll over the peer's own screen object.
#pragma once

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <string>

#include "swarmfall/screen.hpp"
#include "swarmfall/simulation.hpp"

namespace peers {

using Clock = std::chrono::steady_clock;

// The frames to run: the first argument, else GRAVITY_PEER_FRAMES, else 1000. Anything but
// a positive decimal count ends the program with code 2.
inline std::uint64_t FramesToRun(int argc, char** argv) {
  const char* text = argc > 1 ? argv[1] : std::getenv("GRAVITY_PEER_FRAMES");
  if (text == nullptr || *text == '\0') return 1000;
  char* end = nullptr;
  const unsigned long long frames = std::strtoull(text, &end, 10);
  if (*end != '\0' || frames == 0 || text[0] == '-') {
    std::fprintf(stderr, "frames: a positive count, not \"%s\"\n", text);
    std::exit(2);
  }
  return frames;
}

// Frames per second over the last second, as the frame-rate text shows it: the presents
// stamped in that second, over the span from the first to the last.
class FrameRate {
 public:
  void Count() {
    const Clock::time_point now = Clock::now();
    stamps_.push_back(now);
    while (now - stamps_.front() > std::chrono::seconds(1)) stamps_.pop_front();
  }
  std::uint32_t Value() const {
    if (stamps_.size() < 2) return 0;
    const std::chrono::duration<double> span = stamps_.back() - stamps_.front();
    return static_cast<std::uint32_t>(std::lround(static_cast<double>(stamps_.size() - 1) / span.count()));
  }

 private:
  std::deque<Clock::time_point> stamps_;
};

// The calls of swarmfall's DrawAll that are the same on every peer; a peer's screen derives
// from this and adds Clear, Circle, DrawTextXY and FreshWin (which calls Presented).
class ScreenBase {
 public:
  std::uint32_t GetFPS() const { return rate_.Value(); }
  static std::string I2S(std::uint32_t n) { return std::to_string(n); }

 protected:
  void Presented() { rate_.Count(); }

 private:
  FrameRate rate_;
};

// Simulates and draws `frames` frames as swarmfall does (sub-steps, events, drawing), or
// fewer if `pump_events` says the window was closed or Escape pressed, then prints the
// frame rate of the loop on stdout. The bodies are seeded (GRAVITY_SEED) by the caller,
// before the window opens, as swarmfall seeds them.
template <typename Screen, typename PumpEvents>
void RunFrames(const char* name, Screen& screen, std::uint64_t frames, PumpEvents pump_events) {
  const Clock::time_point start = Clock::now();
  std::uint64_t done = 0;
  while (done < frames) {
    swarmfall::RunSubSteps();
    if (!pump_events()) break;
    swarmfall::DrawAll(screen);
    ++done;
  }
  const std::chrono::duration<double> seconds = Clock::now() - start;
  std::printf("%s: %llu frames in %.3f s, %.1f frames/s\n", name,
              static_cast<unsigned long long>(done), seconds.count(),
              static_cast<double>(done) / seconds.count());
}

}  // namespace peers
