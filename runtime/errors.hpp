/// @file
/// @brief Run-time error numbers.
#pragma once

#include "runtime/export.hpp"
namespace rt {
/// @addtogroup runtime
/// @{

/// Run-time error numbers: the exit code of a program that stops on a failed check, and the
/// N of its report "Runtime error N at $address".
enum ErrorCode : int {
  kDivisionByZero = 200,    ///< A division by zero, integer or floating-point.
  kRangeCheck = 201,        ///< A value out of its range (a size above 2147483647, say).
  kOutOfMemory = 203,       ///< No memory, or a surface the platform cannot make.
  kFloatOverflow = 205,     ///< A floating-point overflow.
  kInvalidOperation = 207,  ///< An invalid floating-point operation (a NaN compared, say).
  kIntegerOverflow = 215,   ///< An integer sum, difference or product that overflows.
  kAccessViolation = 216,   ///< A bad surface (null or released), or SIGSEGV or SIGBUS.
};

/// @}
}  // namespace rt
