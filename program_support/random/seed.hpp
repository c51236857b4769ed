// Where a program's random generator gets its seed: the GRAVITY_SEED environment variable
// when it is set, so that a run (and every picture of it) can be repeated exactly, else the
// clock, in which case the seed is printed on stderr as GRAVITY_SEED=<seed>.
//
// GRAVITY_SEED holds an unsigned 64-bit decimal number, 0 to 18446744073709551615, digits
// only. Anything else (empty, a sign, spaces, other characters, a value out of range) is
// reported on stderr, its value quoted as every setting's is (runtime/quote.hpp), and ends
// the program with exit code 2.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace rnd {

inline constexpr const char* kSeedVariable = "GRAVITY_SEED";

// The number `text` spells, or nothing if it is not a valid GRAVITY_SEED.
std::optional<std::uint64_t> ParseSeed(std::string_view text);

// The seed for this run (see above); call it before any window is opened.
std::uint64_t ProgramSeed();

}  // namespace rnd
