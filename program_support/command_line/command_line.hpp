// How every program of the tree starts: its command line (--help, --version), the runtime's
// start, and the kernels' settings, each of which ends the program before any window opens
// when it is wrong. The help lines of the settings the programs share are here too.
#pragma once

#include <string>

#include "platform/simd/settings.hpp"
#include "runtime/command_line.hpp"

namespace cli {

inline constexpr rt::HelpEntry kSeedEntry{
    "GRAVITY_SEED", "seeds the random start (0 to 18446744073709551615) instead of the clock"};
// The instruction sets of this build's architecture.
inline const std::string kSimdMeaning =
    simd::SimdValuesInWords() + ": the widest kernel form to use";
inline const rt::HelpEntry kSimdEntry{simd::kSimdVariable, kSimdMeaning};
// Only for a program with a kernel that shares its work between threads.
inline constexpr rt::HelpEntry kThreadsEntry{
    simd::kThreadsVariable, "auto, 1 or 2: the threads of the kernels that share their work"};
inline constexpr rt::HelpEntry kVideoDriverEntry{
    "SDL_VIDEODRIVER", "wayland or x11: the display to use (default: Wayland when present)"};

// Arguments, then rt::StartProgram, then GRAVITY_SIMD, and GRAVITY_THREADS where the help
// lists it (a program that reads no such setting leaves it alone).
void StartProgram(int argc, const char* const* argv, const rt::ProgramHelp& help);

}  // namespace cli
