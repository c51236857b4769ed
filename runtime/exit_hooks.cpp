/*
 * Holds up to 16 exit hooks in atomic slots, claimed lowest first and run from the highest down.
 */
#include "runtime/exit_hooks.hpp"

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "runtime/fault.hpp"

namespace rt {
namespace {

constexpr int kMaxHooks = 16;
std::array<std::atomic<ExitHook>, kMaxHooks> hooks{};

}  // namespace

void AddExitHook(ExitHook hook) {
  for (auto& slot : hooks) {
    ExitHook empty = nullptr;
    // Reuses freed slots: after A and B, removing A and adding C makes B run before C.
    if (slot.compare_exchange_strong(empty, hook)) return;
  }
  std::fputs("rt::AddExitHook: too many hooks\n", stderr);
  std::abort();
}

void RemoveExitHook(ExitHook hook) {
  for (auto& slot : hooks) {
    ExitHook expected = hook;
    if (slot.compare_exchange_strong(expected, nullptr)) return;
  }
}

void RunExitHooks() {
  for (int i = kMaxHooks - 1; i >= 0; --i) {
    // Emptied before the call, so a nested or concurrent run cannot call one registration twice.
    if (ExitHook hook = hooks[i].exchange(nullptr)) hook();
  }
}

}  // namespace rt
