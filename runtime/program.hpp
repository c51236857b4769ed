/// @file
/// @brief The start of every program: rt::StartProgram.
///
/// @defgroup runtime Program start and run-time errors
/// @brief What a program calls from the runtime: its start, its console, its run-time errors
/// and the libraries' version.
///
/// A program calls rt::StartProgram first thing in main(). A failed check then stops it with
/// a run-time error: "Runtime error N at $address" and a stack trace on stderr, exit code N
/// (rt::ErrorCode lists the numbers). Where the library can tell, a line that names the
/// misuse comes first.
#pragma once

#include "runtime/command_line.hpp"
#include "runtime/export.hpp"
#include "runtime/fault.hpp"
#include "runtime/fp_traps.hpp"
#include "runtime/freeze.hpp"
#include "runtime/standard_streams.hpp"

namespace rt {
/// @addtogroup runtime
/// @{

/// Starts a program with no command line of its own: closed standard descriptors opened on
/// /dev/null, a broken pipe an error rather than a signal, floating-point traps on (run-time
/// errors 200, 205, 207), fault reports armed (SIGSEGV and SIGBUS: 216), the test hook
/// GRAVITY_FREEZE_AFTER read.
inline void StartProgram() {
  OpenClosedStandardStreams();
  IgnoreBrokenPipes();
  EnableFpTraps();
  ReportAccessViolations();
  ReadFreezeSetting();
}

/// StartProgram() after the arguments: --help and --version print on stdout and exit 0,
/// anything else prints the usage on stderr and exits 2 (HandleArguments). The arguments come
/// first, so that a help that cannot be written to a closed stdout says so.
inline void StartProgram(int argc, const char* const* argv, const ProgramHelp& help) {
  HandleArguments(argc, argv, help);
  StartProgram();
}

/// @}
}  // namespace rt
