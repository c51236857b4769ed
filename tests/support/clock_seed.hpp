// The one line a program seeded from the clock prints on stderr at its start.
#pragma once

#include <regex>
#include <string>

namespace testing_support {

inline bool IsClockSeedLine(const std::string& text) {
  static const std::regex line("Seeded from the clock; repeat this run with GRAVITY_SEED=[0-9]+\n");
  return std::regex_match(text, line);
}

}  // namespace testing_support
