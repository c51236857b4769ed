/*
 * Starts the runtime with the program's arguments, then checks the kernel settings.
 */
#include <algorithm>

#include "platform/simd/settings.hpp"
#include "program_support/command_line/command_line.hpp"
#include "runtime/program.hpp"

void cli::StartProgram(int argc, const char* const* argv, const rt::ProgramHelp& help) {
  rt::StartProgram(argc, argv, help);
  simd::CheckSimdSetting();
  // Dropping the threads entry from a program's help therefore also drops this check.
  const bool reads_threads =
      std::any_of(help.environment.begin(), help.environment.end(),
                  [](const rt::HelpEntry& entry) { return entry.name == simd::kThreadsVariable; });
  if (reads_threads) simd::CheckThreadsSetting();
}
