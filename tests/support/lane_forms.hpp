// What a kernel's Supported() list should be on this CPU: a test lists the lane forms its
// kernel has on each architecture, widest first, and keeps those the CPU query says it runs.
#pragma once

#include <ostream>
#include <span>
#include <string>
#include <vector>

#include "platform/simd/cpu.hpp"

namespace testing_support {

struct LaneForm {
  std::string name;
  int lanes;
  simd::InstructionSet needs;

  bool operator==(const LaneForm&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const LaneForm& form) {
  return out << form.name << " (" << form.lanes << " lanes, " << simd::SetName(form.needs) << ")";
}

// The forms of `expected` this CPU runs, in their order.
inline std::vector<LaneForm> ThoseThisCpuRuns(std::span<const LaneForm> expected) {
  std::vector<LaneForm> runs;
  for (const LaneForm& form : expected)
    if (simd::CpuRuns(form.needs)) runs.push_back(form);
  return runs;
}

// A kernel's Supported() list, as LaneForms.
template <typename Form>
std::vector<LaneForm> LaneFormsOf(std::span<const Form> forms) {
  std::vector<LaneForm> list;
  for (const Form& form : forms) list.push_back({form.name, form.lanes, form.needs});
  return list;
}

}  // namespace testing_support
