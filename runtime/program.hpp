// Start of every program: floating-point traps on, fault reports armed (SIGSEGV and SIGBUS
// included), the test hook GRAVITY_FREEZE_AFTER read (freeze.hpp).
#pragma once

#include "runtime/export.hpp"
#include "runtime/fault.hpp"
#include "runtime/fp_traps.hpp"
#include "runtime/freeze.hpp"

namespace rt {

inline void StartProgram() {
  EnableFpTraps();
  ReportAccessViolations();
  ReadFreezeSetting();
}

}  // namespace rt
