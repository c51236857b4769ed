/// @file
/// @brief Fault report: how a program stops on a run-time error.
///
/// RunError(code) writes "Runtime error N at $address" (N the code) and a symbolised stack
/// trace to stderr and ends the process with exit code N. The address is the code address
/// of the failed check, in hexadecimal. Exit hooks run before the process ends, in reverse
/// order of registration, so that a layer can clean up (an open graphics window is closed).
///
/// The report may start anywhere, in a signal handler too, with any lock held, so it is
/// built to finish whatever state the process is in:
///   1. the report line, written with write(2) alone;
///   2. the stack's return addresses, unwound into a fixed array (no allocation);
///   3. a fault caught by a signal handler leaves the handler here: the handler returns into
///      the rest of the report, on a stack of its own, so nothing below runs in a signal
///      context;
///   4. the trace, symbolised and printed by a forked child that ends itself after
///      kTraceSeconds (a child that deadlocks on a lock it inherited loses only the trace);
///   5. the exit hooks; then _exit(code).
/// A watchdog (SIGALRM, armed kReportSeconds before the line is written) ends the process with
/// the same code if anything in the report hangs, the write of the line to a stalled stderr
/// included. A fault inside the report ends the process at once with the
/// first fault's code; a fault on another thread while one is being reported waits for that
/// report to end the process.
#pragma once

#include "runtime/errors.hpp"
#include "runtime/export.hpp"

namespace rt {
/// @addtogroup runtime
/// @{

/// A procedure a fault report runs before the process ends.
using ExitHook = void (*)();

/// Seconds the symbolised trace may take before the report goes on without it.
inline constexpr unsigned kTraceSeconds = 4;
/// Seconds the whole report may take before the watchdog ends the process.
inline constexpr unsigned kReportSeconds = 8;

/// Registers a hook that runs before a fault report ends the process. At most 16 hooks.
GRAVITY_RUNTIME_API void AddExitHook(ExitHook hook);
/// Removes a hook AddExitHook registered.
GRAVITY_RUNTIME_API void RemoveExitHook(ExitHook hook);

/// Stops the program with run-time error code (rt::ErrorCode); the reported address is the
/// caller's.
[[noreturn]] GRAVITY_RUNTIME_API void RunError(int code);

/// The general form: report `code` at `address`; `why`, when given, is written on the line
/// before the report line, for an error whose number alone would not say what went wrong.
[[noreturn]] GRAVITY_RUNTIME_API void ReportFault(int code, const void* address, const char* why = nullptr);

/// From a signal handler, with its ucontext_t: writes the line, takes the stack, and points
/// the context at the rest of the report; the handler must return right after.
GRAVITY_RUNTIME_API void ReportFaultFromSignal(int code, const void* address, void* signal_context);

/// Sets up what a report from a signal handler needs (its stack, a warmed-up unwinder).
/// EnableFpTraps and ReportAccessViolations do it; more calls do nothing.
GRAVITY_RUNTIME_API void PrepareFaultReports();

/// A check run first when an access violation is caught, before it is reported: a layer that
/// knows the fault may be a consequence of something it reports itself (a display server that
/// died under the window system's code) may end the process its own way. Called in a signal
/// handler, so it must be async-signal-safe.
using AccessViolationCheck = void (*)();
/// Installs the check; nullptr removes it.
GRAVITY_RUNTIME_API void SetAccessViolationCheck(AccessViolationCheck check);

/// Ends the process its own way for a layer that knows why it must end (a display server that
/// went away): `message` on stderr, then exit code `code`, unless a fault report or another
/// such end is under way. Then the caller waits for that end on another thread, or, on the
/// reporting thread itself (an exit hook of the report), the process ends at once with the
/// report's code. A fault report started after it waits likewise: one message ends the
/// process. Async-signal-safe.
[[noreturn]] GRAVITY_RUNTIME_API void EndProcess(int code, const char* message);

/// Turns SIGSEGV and SIGBUS into run-time error 216 (a report instead of a bare signal
/// death), on an alternate stack for the calling thread so that a stack overflow is
/// reported too.
GRAVITY_RUNTIME_API void ReportAccessViolations();

/// @}
}  // namespace rt
