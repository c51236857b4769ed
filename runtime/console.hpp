// The program's console: the one line tribody reads at its end.
//
// ReadLine() waits for a line on standard input and returns it without its newline (an
// empty string at end of input). In the browser the page is the console: the line is
// ended by Enter pressed on the page, and what was typed is not kept.
//
// AnnounceState(s) tells whoever watches the program what it is doing ("waiting" for its
// line, "paused" for good): the page in the browser, nobody on Linux.
//
// AnnounceProgress(done, total) tells the same watcher how far a long run has come (a
// progress bar in the browser): cheap, for a loop to call once per batch of its work.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/export.hpp"

namespace rt {

GRAVITY_RUNTIME_API std::string ReadLine();
GRAVITY_RUNTIME_API void AnnounceState(const char* state);
GRAVITY_RUNTIME_API void AnnounceProgress(std::int32_t done, std::int32_t total);

}  // namespace rt
