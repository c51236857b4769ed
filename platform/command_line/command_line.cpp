/*
 * Builds the help text from a ProgramHelp and settles the arguments before the program proper
 * runs. HandleArguments passes every non-empty command line to Print, which writes, flushes and
 * exits, so control comes back only when argc is at most 1.
 */
#include "platform/command_line/command_line.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "runtime/version.hpp"

namespace cli {
namespace {

std::string UsageLine(std::string_view name) {
  return "Usage: " + std::string(name) + " [--help | --version]\n";
}

void AppendEntries(std::string& text, std::string_view title, std::span<const HelpEntry> entries) {
  // An empty list leaves out its heading too.
  if (entries.empty()) return;
  text += "\n" + std::string(title) + ":\n";
  for (const HelpEntry& entry : entries) {
    std::string name = "  " + std::string(entry.name);
    // Meanings start at column 20, or two spaces after a longer name: "  --help" (8 characters)
    // grows to 20, a 19-character name to 21.
    name.resize(std::max<std::size_t>(name.size() + 2, 20), ' ');
    text += name + std::string(entry.meaning) + "\n";
  }
}

// The argument as it may be shown on a terminal: bytes outside printable ASCII as \xNN.
std::string Printable(std::string_view argument) {
  std::string shown;
  for (const char c : argument) {
    // Where char is signed, byte 0xE9 would be negative and print as FFFFFFE9; through unsigned
    // char it gives \xE9.
    const auto byte = static_cast<unsigned char>(c);
    // The backslash is escaped as well, so a typed \x41 shows as \x5Cx41 and cannot be mistaken
    // for an escaped byte.
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      shown += c;
    } else {
      // Four characters and the terminating null.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  return shown;
}

[[noreturn]] void Print(std::FILE* stream, const std::string& text, int code) {
  std::fputs(text.c_str(), stream);
  std::fflush(stream);
  std::exit(code);
}

}  // namespace

std::string HelpText(const ProgramHelp& help) {
  std::string text = UsageLine(help.name) + "\n" + std::string(help.shows);
  AppendEntries(text, "Keys", help.keys);
  AppendEntries(text, "Environment", help.environment);
  const HelpEntry options[] = {{"--help", "prints this and exits"},
                               {"--version", "prints the version and exits"}};
  AppendEntries(text, "Options", options);
  return text;
}

void HandleArguments(int argc, const char* const* argv, const ProgramHelp& help) {
  if (argc <= 1) return;
  const std::string_view first = argv[1];
  if (argc == 2 && first == "--help") Print(stdout, HelpText(help), 0);
  if (argc == 2 && first == "--version")
    Print(stdout, std::string(help.name) + " (gravity) " GRAVITY_VERSION_STRING "\n", 0);
  // A known option in first place gets here only when argc is above 2, so argv[2] exists and is
  // the one to report: "--help foo" names foo.
  const std::string_view wrong = first == "--help" || first == "--version" ? argv[2] : first;
  Print(stderr,
        std::string(help.name) + ": unknown argument \"" + Printable(wrong) + "\"\n" +
            UsageLine(help.name) + "Try '" + std::string(help.name) + " --help' for more.\n",
        2);
}

}  // namespace cli
