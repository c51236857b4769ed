// The standard descriptors 0, 1 and 2 at start: a program started with one of them closed
// would otherwise hand that number to the next file it opens (the display connection, say),
// and then read its input from it or write its error reports into it. And broken pipes.
#pragma once

#include "runtime/export.hpp"

namespace rt {

// Opens /dev/null on each of descriptors 0 to 2 that is closed (read-only for 0, write-only
// for 1 and 2); open ones are left as they are.
GRAVITY_RUNTIME_API void OpenClosedStandardStreams();

// A write to a pipe or socket whose reader is gone fails with EPIPE instead of ending the
// program with SIGPIPE: a display server that dies under a write is then reported as a lost
// display (its line, exit 1), not a silent death by signal.
GRAVITY_RUNTIME_API void IgnoreBrokenPipes();

}  // namespace rt
