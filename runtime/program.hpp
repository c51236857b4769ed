// Start of every program: floating-point traps on, fault reports armed (SIGSEGV and SIGBUS
// included).
#pragma once

#include "runtime/export.hpp"
#include "runtime/fault.hpp"
#include "runtime/fp_traps.hpp"

namespace rt {

inline void StartProgram() {
  EnableFpTraps();
  ReportAccessViolations();
}

}  // namespace rt
