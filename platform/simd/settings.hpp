// The two settings that override the planner (kernel_table.hpp), read from the environment:
//
//   GRAVITY_SIMD=auto|plain|sse2|avx|avx2|avx512   every kernel runs its widest form within
//                                                  the named set (plain: the plain twin);
//                                                  auto, or unset, lets the planner choose;
//                                                  on ARM64: auto|plain|neon
//   GRAVITY_THREADS=1|2                            the thread count of kernels that can share
//                                                  their work; unset lets the planner choose
//
// A malformed value, or a set this CPU does not run, is reported on stderr and ends the
// program with exit code 2. Programs call CheckSettings() at start, before any window.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "platform/simd/cpu.hpp"

namespace simd {

inline constexpr const char* kSimdVariable = "GRAVITY_SIMD";
inline constexpr const char* kThreadsVariable = "GRAVITY_THREADS";

// What a GRAVITY_SIMD value asks for: the widest set allowed, or (auto) nothing.
struct SimdSetting {
  std::optional<InstructionSet> widest;
};

// Nothing when `text` is not a valid value.
std::optional<SimdSetting> ParseSimdSetting(std::string_view text);
std::optional<int> ParseThreadsSetting(std::string_view text);

// The settings of this process, read once; either ends the program as above if its variable
// is bad. Nothing: the planner chooses.
std::optional<InstructionSet> ForcedSet();
std::optional<int> ForcedThreads();

// Reads both now, so that a bad value ends the program before it opens anything.
void CheckSettings();

}  // namespace simd
