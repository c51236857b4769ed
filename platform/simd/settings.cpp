/*
 * Turns two environment variables into optional overrides. ForcedSet and ForcedThreads each read
 * their variable on the first call and give later callers the same stored answer; the Check
 * functions just make that first call early. Parsing only judges text, and the readers around it
 * end the process on a bad value.
 */
#include "platform/simd/settings.hpp"

#include <array>
#include <cstdio>
#include <cstdlib>

#include "runtime/quote.hpp"

namespace simd {
namespace {

// The list follows the target architecture, and parsing, error texts and help text all walk it in
// this order, so a set added here is accepted and listed at once.
constexpr std::array kBuildSets{
    InstructionSet::kPlain,
#if defined(__x86_64__)
    InstructionSet::kSse2, InstructionSet::kAvx, InstructionSet::kAvx2, InstructionSet::kAvx512,
#endif
#if defined(__aarch64__)
    InstructionSet::kNeon,
#endif
#if defined(__wasm__)
    InstructionSet::kSimd128,
#endif
};

std::string ValueList() {
  std::string list = "auto";
  for (const InstructionSet set : kBuildSets) list += std::string(", ") + SetName(set);
  return list;
}

std::string SetsThisCpuRuns() {
  std::string list;
  for (const InstructionSet set : kBuildSets)
    if (CpuRuns(set)) list += std::string(list.empty() ? "" : ", ") + SetName(set);
  return list;
}

[[noreturn]] void Refuse(const char* variable, std::string_view value, const std::string& why) {
  std::fprintf(stderr, "Error: %s=%s %s\n", variable, rt::Quote(value).c_str(), why.c_str());
  std::exit(2);
}

std::optional<InstructionSet> ReadSimd() {
  const char* text = std::getenv(kSimdVariable);
  if (text == nullptr) return {};
  const auto setting = ParseSimdSetting(text);
  if (!setting) Refuse(kSimdVariable, text, "is not one of " + ValueList());
  // A name can parse and still fail here: an x86-64 build knows avx512 whatever the CPU. Auto
  // holds no set and skips the test.
  if (setting->widest && !CpuRuns(*setting->widest))
    Refuse(kSimdVariable, text, "is not an instruction set this CPU runs (" + SetsThisCpuRuns() + ")");
  return setting->widest;
}

std::optional<int> ReadThreads() {
  const char* text = std::getenv(kThreadsVariable);
  if (text == nullptr) return {};
  const auto setting = ParseThreadsSetting(text);
  if (!setting) Refuse(kThreadsVariable, text, "is not auto, 1 or 2");
  return setting->count;
}

}  // namespace

// Two levels of optional: an empty result means invalid text, a result whose widest is empty means
// auto.
std::optional<SimdSetting> ParseSimdSetting(std::string_view text) {
  if (text == "auto") return SimdSetting{};
  for (const InstructionSet set : kBuildSets)
    if (text == SetName(set)) return SimdSetting{set};
  return {};
}

std::optional<ThreadsSetting> ParseThreadsSetting(std::string_view text) {
  if (text == "auto") return ThreadsSetting{};
  if (text == "1") return ThreadsSetting{1};
  if (text == "2") return ThreadsSetting{2};
  return {};
}

const std::string& SimdValuesInWords() {
  static const std::string words = [] {
    std::string list = "auto";
    // The last name is joined by "or", the others by commas: with only plain built in, "auto or
    // plain".
    for (std::size_t i = 0; i < kBuildSets.size(); ++i)
      list += std::string(i + 1 == kBuildSets.size() ? " or " : ", ") + SetName(kBuildSets[i]);
    return list;
  }();
  return words;
}

std::optional<InstructionSet> ForcedSet() {
  static const std::optional<InstructionSet> set = ReadSimd();
  return set;
}

std::optional<int> ForcedThreads() {
  static const std::optional<int> threads = ReadThreads();
  return threads;
}

void CheckSimdSetting() { ForcedSet(); }

void CheckThreadsSetting() { ForcedThreads(); }

}  // namespace simd
