// Floating-point traps.
//
// EnableFpTraps() unmasks invalid operation, division by zero and overflow for the calling
// thread and installs the SIGFPE handler that turns a trap into run-time error 207, 200 or
// 205 (integer division by zero: 200). Underflow, denormal operands and inexact results
// stay masked. Every program calls it first thing in main().
//
// Where no floating-point error traps (EnableFpTraps asks the CPU: most AArch64 cores have no
// traps), the same errors are found in the sticky exception flags. The simulations call
// CheckFpFlags() at the end of each step, frame or batch of sub-steps, and a thread of their
// own after each of its jobs: a raised flag ends the program with the error its trap would
// have given, the address that of the check. When several flags were raised since the last
// check, one code is reported, in this fixed order: division by zero (200), then overflow
// (205), then invalid operation (207), as an invalid operation is most often what the
// infinity of one of the others led to. Where the traps are on, CheckFpFlags only tests one
// variable, and a flag cannot be raised unnoticed anyway.
//
// FpTrapsMasked masks all traps for a scope and restores the caller's environment (masks
// and sticky flags) on exit: wrap every call into an external library with it.
#pragma once

#include <cfenv>

#include "runtime/errors.hpp"
#include "runtime/export.hpp"

namespace rt {

GRAVITY_RUNTIME_API void EnableFpTraps();

// Masks every trap on the calling thread for good (threads started by platform layers).
GRAVITY_RUNTIME_API void MaskFpTrapsForThisThread();

// True once EnableFpTraps found that the CPU cannot trap: CheckFpFlags is then needed.
extern GRAVITY_RUNTIME_API bool fp_flags_checked;

// The run-time error of the raised flags in the order above, or `otherwise` when none is
// (always `otherwise` where there are no flags, as in WebAssembly).
GRAVITY_RUNTIME_API int RaisedFpError(int otherwise);

// Reports the error of a raised flag, with the caller's address; nothing when none is.
GRAVITY_RUNTIME_API void ReportRaisedFpFlags();

inline void CheckFpFlags() {
  if (fp_flags_checked) [[unlikely]]
    ReportRaisedFpFlags();
}

class FpTrapsMasked {
 public:
  FpTrapsMasked() { feholdexcept(&saved_); }
  ~FpTrapsMasked() { fesetenv(&saved_); }
  FpTrapsMasked(const FpTrapsMasked&) = delete;
  FpTrapsMasked& operator=(const FpTrapsMasked&) = delete;

 private:
  std::fenv_t saved_;
};

}  // namespace rt
