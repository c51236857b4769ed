// The programs' pseudo-random generator: uniform doubles in [0, 1), never 1.0.
//
// A 64-bit Mersenne Twister; each real takes the top 53 bits of one draw, so every value is
// k / 2^53 for an integer k < 2^53. Seeded once by a program (seed.hpp: GRAVITY_SEED or the
// clock), or with a fixed seed by a test: the same seed gives the same sequence on every
// machine.
#pragma once

#include <cstdint>
#include <random>

namespace rnd {

class Generator {
 public:
  explicit Generator(std::uint64_t seed = 5489u) : engine_(seed) {}

  void Seed(std::uint64_t seed) { engine_.seed(seed); }

  double NextUniform() {
    constexpr double kTwoToMinus53 = 1.0 / 9007199254740992.0;
    return static_cast<double>(engine_() >> 11) * kTwoToMinus53;
  }

 private:
  std::mt19937_64 engine_;
};

// A seed from the clock: nanoseconds of the real-time clock mixed with the monotonic one.
std::uint64_t ClockSeed();

}  // namespace rnd
