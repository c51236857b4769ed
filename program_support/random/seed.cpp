#include "program_support/random/seed.hpp"

#include <cstdio>
#include <cstdlib>

#include "program_support/random/random.hpp"
#include "runtime/decimal.hpp"
#include "runtime/quote.hpp"

namespace rnd {

std::optional<std::uint64_t> ParseSeed(std::string_view text) { return rt::ParseDecimal(text); }

std::uint64_t ProgramSeed() {
  const char* text = std::getenv(kSeedVariable);
  if (text == nullptr) {
    // Said once, at the start, in the form that repeats the run when pasted before the
    // program's name.
    const std::uint64_t seed = ClockSeed();
    std::fprintf(stderr, "Seeded from the clock; repeat this run with %s=%llu\n", kSeedVariable,
                 static_cast<unsigned long long>(seed));
    return seed;
  }
  if (const auto seed = ParseSeed(text)) return *seed;
  std::fprintf(stderr,
               "Error: %s=%s is not an unsigned 64-bit decimal number "
               "(0 to 18446744073709551615)\n",
               kSeedVariable, rt::Quote(text).c_str());
  std::exit(2);
}

}  // namespace rnd
