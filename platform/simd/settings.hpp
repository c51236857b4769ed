// The two settings that override the planner (kernel_table.hpp), read from the environment:
//
//   GRAVITY_SIMD=auto|plain|sse2|avx|avx2|avx512   every kernel runs its widest form within
//                                                  the named set (plain: the plain twin);
//                                                  auto, or unset, lets the planner choose;
//                                                  on ARM64: auto|plain|neon
//   GRAVITY_THREADS=auto|1|2                       the thread count of kernels that can share
//                                                  their work; auto, or unset, lets the
//                                                  planner choose
//
// A malformed value, or a set this CPU does not run, is reported on stderr and ends the
// program with exit code 2. Programs check each setting they read at start, before any
// window.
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

// What a GRAVITY_THREADS value asks for: a thread count, or (auto) nothing.
struct ThreadsSetting {
  std::optional<int> count;
};

// Nothing when `text` is not a valid value.
std::optional<SimdSetting> ParseSimdSetting(std::string_view text);
std::optional<ThreadsSetting> ParseThreadsSetting(std::string_view text);

// GRAVITY_SIMD's values in this build, for a help text: "auto, plain, ... or <widest>".
const std::string& SimdValuesInWords();

// The settings of this process, read once; either ends the program as above if its variable
// is bad. Nothing: the planner chooses.
std::optional<InstructionSet> ForcedSet();
std::optional<int> ForcedThreads();

// Read a setting now, so that a bad value ends the program before it opens anything.
void CheckSimdSetting();
void CheckThreadsSetting();

}  // namespace simd
