// Fault report: how a program stops on a run-time error.
//
// RunError(code) writes "Runtime error <code> at $<address>" and a symbolised stack trace
// to stderr and ends the process with exit code <code>. The address is the code address
// of the failed check, in hexadecimal. Exit hooks run first, in reverse order of
// registration, so that a layer can clean up (an open graphics window is closed).
#pragma once

#include "runtime/errors.hpp"

namespace rt {

using ExitHook = void (*)();

// Registers a hook that runs before a fault report ends the process. At most 16 hooks.
void AddExitHook(ExitHook hook);
void RemoveExitHook(ExitHook hook);

// Stops the program with the given run-time error; the reported address is the caller's.
[[noreturn]] void RunError(int code);

// The general form: report `code` at `address`. A `signal_context` (a ucontext_t from a
// signal handler) lets the stack trace start at the faulting instruction.
[[noreturn]] void ReportFault(int code, const void* address, void* signal_context = nullptr);

}  // namespace rt
