/*
 * Answers --help and --version and turns down other arguments. HandleArguments returns only when
 * there are no arguments; otherwise it composes a text and hands it to Print, which ends the
 * process. The exit code is 0 for an answer, 2 for a wrong argument and 1 when the text cannot be
 * written.
 */
#include "runtime/command_line.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "runtime/quote.hpp"
#include "runtime/version.hpp"

namespace rt {
namespace {

std::string UsageLine(std::string_view name) {
  return "Usage: " + std::string(name) + " [--help | --version]\n";
}

void AppendEntries(std::string& text, std::string_view title, std::span<const HelpEntry> entries) {
  if (entries.empty()) return;
  text += "\n" + std::string(title) + ":\n";
  for (const HelpEntry& entry : entries) {
    std::string name = "  " + std::string(entry.name);
    // Meanings line up at column 20, with at least two spaces after a long name: 14 characters
    // grow to 20, but 19 grow to 21.
    name.resize(std::max<std::size_t>(name.size() + 2, 20), ' ');
    text += name + std::string(entry.meaning) + "\n";
  }
}

// Writes the text and exits with `code`; a text that cannot be written all is an error.
// A pipe whose reader has gone is one such case: the write fails with EPIPE, said like any
// other, instead of a silent death by SIGPIPE.
[[noreturn]] void Print(std::string_view name, std::FILE* stream, const std::string& text, int code) {
  std::signal(SIGPIPE, SIG_IGN);
  errno = 0;
  // fputs may only fill the buffer, so the flush brings a failed write to light while the exit
  // code can still change.
  const bool written = std::fputs(text.c_str(), stream) >= 0 && std::fflush(stream) == 0;
  if (!written) {
    // Saved first, since fprintf may overwrite errno.
    const int error = errno;
    std::fprintf(stderr, "%.*s: cannot write to %s: %s\n", static_cast<int>(name.size()),
                 name.data(), stream == stdout ? "stdout" : "stderr",
                 error != 0 ? std::strerror(error) : "write failed");
    std::exit(1);
  }
  std::exit(code);
}

}  // namespace

std::string HelpText(const ProgramHelp& help) {
  std::string text = UsageLine(help.name) + "\n" + std::string(help.shows);
  AppendEntries(text, "Keys", help.keys);
  AppendEntries(text, "Environment", help.environment);
  const HelpEntry options[] = {{"-h, --help", "prints this and exits"},
                               {"--version", "prints the version and exits"}};
  AppendEntries(text, "Options", options);
  return text;
}

void HandleArguments(int argc, const char* const* argv, const ProgramHelp& help) {
  if (argc <= 1) return;
  const std::string_view first = argv[1];
  const bool asks_help = first == "--help" || first == "-h";
  if (argc == 2 && asks_help) Print(help.name, stdout, HelpText(help), 0);
  if (argc == 2 && first == "--version")
    Print(help.name, stdout, std::string(help.name) + " (gravity) " GRAVITY_VERSION_STRING "\n", 0);
  // After a valid option argc is above 2 here, so argv[2] exists and is the surplus: "--help x"
  // blames "x".
  const std::string_view wrong = asks_help || first == "--version" ? argv[2] : first;
  Print(help.name, stderr,
        std::string(help.name) + ": unknown argument " + Quote(wrong) + "\n" +
            UsageLine(help.name) + "Try '" + std::string(help.name) + " --help' for more.\n",
        2);
}

}  // namespace rt
