// A setting's or an argument's value as a message quotes it: in double quotes, printable
// ASCII as it is except \" and \\, every other byte as \xhh; at most kQuotedBytes bytes of
// it, then "..." and the full length. No value can flood or steer the terminal it is shown on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

inline constexpr std::size_t kQuotedBytes = 40;

inline std::string Quote(std::string_view text) {
  constexpr std::string_view kHex = "0123456789abcdef";
  std::string quoted = "\"";
  for (const char c : text.substr(0, kQuotedBytes)) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      quoted += '\\';
      quoted += c;
    } else if (byte >= 0x20 && byte < 0x7F) {
      quoted += c;
    } else {
      quoted += "\\x";
      quoted += kHex[byte >> 4];
      quoted += kHex[byte & 15u];
    }
  }
  quoted += '"';
  if (text.size() > kQuotedBytes) quoted += "... (" + std::to_string(text.size()) + " bytes)";
  return quoted;
}

}  // namespace rt
