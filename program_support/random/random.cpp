/*
 * Mixes two clock readings into one seed.
 */
#include "program_support/random/random.hpp"

#include <chrono>

namespace rnd {

std::uint64_t ClockSeed() {
  const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
  const auto steady = std::chrono::steady_clock::now().time_since_epoch().count();
  // The low 17 bits come from the wall clock alone; the shift drops the steady count's top 17.
  return static_cast<std::uint64_t>(wall) ^ (static_cast<std::uint64_t>(steady) << 17);
}

}  // namespace rnd
