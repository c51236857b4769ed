// Start of every program: floating-point traps on, fault reports armed.
#pragma once

#include "runtime/fp_traps.hpp"

namespace rt {

inline void StartProgram() { EnableFpTraps(); }

}  // namespace rt
