// Run-time error numbers: the exit code of a program that stops on a failed check.
#pragma once

#include "runtime/export.hpp"
namespace rt {

enum ErrorCode : int {
  kDivisionByZero = 200,
  kRangeCheck = 201,
  kOutOfMemory = 203,
  kFloatOverflow = 205,
  kInvalidOperation = 207,
  kIntegerOverflow = 215,
  kAccessViolation = 216,  // a bad surface, or SIGSEGV / SIGBUS
};

}  // namespace rt
