// Start of every program: closed standard descriptors opened on /dev/null, a broken pipe an
// error rather than a signal, floating-point traps on, fault reports armed (SIGSEGV and
// SIGBUS included), the test hook GRAVITY_FREEZE_AFTER read (freeze.hpp).
#pragma once

#include "runtime/export.hpp"
#include "runtime/fault.hpp"
#include "runtime/fp_traps.hpp"
#include "runtime/freeze.hpp"
#include "runtime/standard_streams.hpp"

namespace rt {

inline void StartProgram() {
  OpenClosedStandardStreams();
  IgnoreBrokenPipes();
  EnableFpTraps();
  ReportAccessViolations();
  ReadFreezeSetting();
}

}  // namespace rt
