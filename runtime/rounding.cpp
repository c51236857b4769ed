// The exact rounding steps as functions of the runtime library, for code built with
// fast-math (checks.hpp). This file is built with the library's flags: no fast-math.
#include "runtime/checks.hpp"

#if RT_EXACT_STEPS_OUT_OF_LINE
#error "the runtime library must be built without fast-math"
#endif

namespace rt {

double RoundHalfEvenOutOfLine(double x) { return RoundHalfEven(x); }

bool WithinRangeOutOfLine(double x, double lo, double hi) { return WithinRange(x, lo, hi); }

}  // namespace rt
