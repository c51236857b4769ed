// The programs these tests run, what each draws first, and the line a lost display ends
// them with.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>

#include "platform/graph/palette.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/x_screen.hpp"

namespace display_faults {

inline constexpr const char* kLost = "Error: the display connection was lost\n";

inline bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// For the message of a check that `program` has ended: what it wrote on stderr and, when
// it still runs, where each of its threads is.
inline std::string Account(testing_support::ChildProcess& program) {
  const std::string said = "stderr: \"" + program.Stderr() + "\"";
  return program.Running() ? said + "; still running, " + program.Stacks() : said;
}

struct Program {
  const char* name;
  const char* binary;
  std::uint32_t colour;  // one it draws soon after it starts
  std::size_t pixels;    // how many of it show once it draws (more than weston's clock adds)
};

inline void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

// Both kinds of window: the Graph window (tribody, driftfield) and the display library's
// (swarmfall, orrery).
inline const Program kTribody{"tribody", TRIBODY_BINARY, graph::kVgaPalette[2], 100};
inline const Program kDriftfield{"driftfield", DRIFTFIELD_BINARY, graph::kVgaPalette[12], 50};
inline const Program kSwarmfall{"swarmfall", SWARMFALL_BINARY, testing_support::Rgb(255, 255, 255), 300};
inline const Program kOrrery{"orrery", ORRERY_BINARY, testing_support::Rgb(255, 255, 0), 5};

}  // namespace display_faults
