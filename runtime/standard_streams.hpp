// The standard descriptors 0, 1 and 2 at start: a program started with one of them closed
// would otherwise hand that number to the next file it opens (the display connection, say),
// and then read its input from it or write its error reports into it.
#pragma once

#include "runtime/export.hpp"

namespace rt {

// Opens /dev/null on each of descriptors 0 to 2 that is closed (read-only for 0, write-only
// for 1 and 2); open ones are left as they are.
GRAVITY_RUNTIME_API void OpenClosedStandardStreams();

}  // namespace rt
