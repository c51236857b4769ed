#include "runtime/fault.hpp"

#include <backward.hpp>

#include <array>
#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "runtime/fp_traps.hpp"

namespace rt {
namespace {

constexpr int kMaxHooks = 16;
std::array<std::atomic<ExitHook>, kMaxHooks> hooks{};
std::atomic<bool> reporting{false};

void RunExitHooks() {
  for (int i = kMaxHooks - 1; i >= 0; --i) {
    if (ExitHook hook = hooks[i].exchange(nullptr)) hook();
  }
}

void PrintTrace(backward::StackTrace& trace) {
  backward::Printer printer;
  printer.snippet = false;
  printer.address = true;
  printer.object = false;
  printer.color_mode = backward::ColorMode::never;
  printer.print(trace, stderr);
}

}  // namespace

void AddExitHook(ExitHook hook) {
  for (auto& slot : hooks) {
    ExitHook empty = nullptr;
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

void ReportFault(int code, const void* address, void* signal_context) {
  FpTrapsMasked masked;
  // A fault inside an exit hook or inside the report itself must not recurse.
  const bool first = !reporting.exchange(true);

  backward::StackTrace trace;
  if (signal_context != nullptr) {
    trace.load_from(const_cast<void*>(address), 32, signal_context, const_cast<void*>(address));
  } else {
    trace.load_from(const_cast<void*>(address), 32);
  }
  if (first) RunExitHooks();

  std::fprintf(stderr, "Runtime error %d at $%016llX\n", code,
               static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(address)));
  if (first) PrintTrace(trace);
  std::fflush(stderr);
  std::_Exit(code);
}

__attribute__((noinline)) void RunError(int code) {
  // The return address points just after the call in the failing check; step back one byte
  // so that the address (and the trace's first frame) is inside the check itself.
  auto* address = static_cast<const char*>(__builtin_return_address(0)) - 1;
  ReportFault(code, address);
}

}  // namespace rt
