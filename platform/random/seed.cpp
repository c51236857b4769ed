/*
 * Turns the environment variable's text into the run's seed, or draws one from the clock when the
 * variable is unset. ProgramSeed directs this: ParseSeed judges the text, and text it turns down
 * goes through QuoteSeed before it reaches stderr.
 */
#include "platform/random/seed.hpp"

#include <cstdio>
#include <cstdlib>

#include "platform/random/random.hpp"
#include "runtime/decimal.hpp"

namespace rnd {

std::optional<std::uint64_t> ParseSeed(std::string_view text) { return rt::ParseDecimal(text); }

std::string QuoteSeed(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text.substr(0, kQuotedSeedBytes)) {
    // Unsigned, since a negative char would make byte >> 4 index outside the digits.
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      quoted += c;
    } else {
      // Byte 0x1B becomes \x1b: 0x1B >> 4 is 1, and 0x1B & 15 is 11, the digit b.
      quoted += "\\x";
      quoted += "0123456789abcdef"[byte >> 4];
      quoted += "0123456789abcdef"[byte & 15u];
    }
  }
  quoted += '"';
  if (text.size() > kQuotedSeedBytes)
    quoted += "... (" + std::to_string(text.size()) + " bytes)";
  return quoted;
}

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
               kSeedVariable, QuoteSeed(text).c_str());
  std::exit(2);
}

}  // namespace rnd
