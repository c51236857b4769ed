// The programs' command line: --help and --version print and exit 0; no arguments runs the
// program; anything else prints the usage on stderr and exits 2.
//
// A program describes itself in a ProgramHelp: what its window shows, its keys and the
// environment variables it reads (the shared ones below, and any of its own).
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace cli {

struct HelpEntry {
  std::string_view name;     // a key, or an environment variable
  std::string_view meaning;  // one line
};

inline constexpr HelpEntry kSeedEntry{
    "GRAVITY_SEED", "seeds the random start (0 to 18446744073709551615) instead of the clock"};
inline constexpr HelpEntry kSimdEntry{
    "GRAVITY_SIMD", "auto, plain, sse2, avx, avx2 or avx512: the widest kernel form to use"};
inline constexpr HelpEntry kThreadsEntry{
    "GRAVITY_THREADS", "1 or 2: the threads of the kernels that share their work"};
inline constexpr HelpEntry kVideoDriverEntry{
    "SDL_VIDEODRIVER", "wayland or x11: the display to use (default: Wayland when present)"};

struct ProgramHelp {
  std::string_view name;
  std::string_view shows;           // what the program shows; lines of up to 80
  std::span<const HelpEntry> keys;  // keys and how it ends
  std::span<const HelpEntry> environment;
};

// The text --help prints.
std::string HelpText(const ProgramHelp& help);

// Handles the arguments before the program starts: returns only when there are none.
void HandleArguments(int argc, const char* const* argv, const ProgramHelp& help);

}  // namespace cli
