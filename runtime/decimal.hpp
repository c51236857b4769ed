// An unsigned 64-bit decimal number as the programs' settings spell it: digits only, no sign,
// no spaces, 0 to 18446744073709551615.
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string_view>

namespace rt {

inline std::optional<std::uint64_t> ParseDecimal(std::string_view text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, 10);
  if (text.empty() || error != std::errc{} || stop != end || text.front() == '-') return {};
  return value;
}

}  // namespace rt
