// Start of every program: its arguments handled (command_line.hpp: --help, --version, or the
// usage and exit code 2), closed standard descriptors opened on /dev/null, a broken pipe an
// error rather than a signal, floating-point traps on, fault reports armed (SIGSEGV and
// SIGBUS included), the test hook GRAVITY_FREEZE_AFTER read (freeze.hpp).
#pragma once

#include "runtime/command_line.hpp"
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

// The arguments first, so that a help that cannot be written to a closed stdout says so.
inline void StartProgram(int argc, const char* const* argv, const ProgramHelp& help) {
  HandleArguments(argc, argv, help);
  StartProgram();
}

}  // namespace rt
