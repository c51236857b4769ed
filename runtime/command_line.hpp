/// @file
/// @brief A program's command line: --help (or -h), --version and the usage.
///
/// --help (or -h) and --version print on stdout and exit 0; no arguments runs the program;
/// anything else prints the usage on stderr and exits 2. A help or version that cannot be
/// written (a closed or full stdout, a pipe whose reader has gone) is reported on stderr with
/// exit code 1.
///
/// A program describes itself in a ProgramHelp: what its window shows, its keys and the
/// environment variables it reads.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "runtime/export.hpp"

namespace rt {
/// @addtogroup runtime
/// @{

/// One line of the help's lists.
struct HelpEntry {
  std::string_view name;     ///< A key, or an environment variable.
  std::string_view meaning;  ///< One line.
};

/// What --help says of a program.
struct ProgramHelp {
  std::string_view name;            ///< The program's name.
  std::string_view shows;           ///< What the program shows; lines of up to 80.
  std::span<const HelpEntry> keys;  ///< Keys and how it ends.
  std::span<const HelpEntry> environment;  ///< The environment variables it reads.
};

/// The text --help prints.
GRAVITY_RUNTIME_API std::string HelpText(const ProgramHelp& help);

/// Handles the arguments before the program starts: returns only when there are none.
GRAVITY_RUNTIME_API void HandleArguments(int argc, const char* const* argv,
                                         const ProgramHelp& help);

/// @}
}  // namespace rt
