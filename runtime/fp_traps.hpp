// Floating-point traps.
//
// EnableFpTraps() unmasks invalid operation, division by zero and overflow for the calling
// thread and installs the SIGFPE handler that turns a trap into run-time error 207, 200 or
// 205 (integer division by zero: 200). Underflow, denormal operands and inexact results
// stay masked. Every program calls it first thing in main().
//
// FpTrapsMasked masks all traps for a scope and restores the caller's environment (masks
// and sticky flags) on exit: wrap every call into an external library with it.
#pragma once

#include <cfenv>

#include "runtime/export.hpp"

namespace rt {

GRAVITY_RUNTIME_API void EnableFpTraps();

// Masks every trap on the calling thread for good (threads started by platform layers).
GRAVITY_RUNTIME_API void MaskFpTrapsForThisThread();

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
