/// @file
/// @brief The program's console: the one line tribody reads at its end.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/export.hpp"

namespace rt {
/// @addtogroup runtime
/// @{

/// Waits for a line on standard input and returns it without its newline (an empty string at
/// end of input). In the browser the page is the console: the line is ended by Enter pressed
/// on the page, and what was typed is not kept.
GRAVITY_RUNTIME_API std::string ReadLine();
/// Tells whoever watches the program what it is doing ("waiting" for its line, "paused" for
/// good): the page in the browser, nobody on Linux.
GRAVITY_RUNTIME_API void AnnounceState(const char* state);
/// Tells the same watcher how far a long run has come (a progress bar in the browser): cheap,
/// for a loop to call once per batch of its work.
GRAVITY_RUNTIME_API void AnnounceProgress(std::int32_t done, std::int32_t total);

/// @}
}  // namespace rt
