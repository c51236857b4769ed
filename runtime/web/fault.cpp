// The fault report in the browser: the same first line as on Linux, "Runtime error <code> at
// $<address>" (the address a position in the program's WebAssembly code), then the call
// stack as the browser knows it, the exit hooks, and the end of the program with the error's
// code as its exit code, which the page shows.
//
// There are no signals here: a floating-point error is found by an explicit check (see
// checks.hpp), and a stray pointer is not caught at all (memory has no protected pages).
// Memory is fixed in size (the page's view of it never moves), so running out of it is an
// allocation that fails: reported as run-time error 203 at the allocation's caller.
#include "runtime/fault.hpp"

#include <emscripten.h>

#include <atomic>
#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include "runtime/exit_hooks.hpp"

namespace rt {
namespace {

std::atomic<bool> reporting{false};
std::atomic<int> reported_code{0};
thread_local bool this_thread_reports = false;

void PrintTrace() {
  const int flags = EM_LOG_JS_STACK | EM_LOG_NO_PATHS;  // its wasm frames carry the names
  const int size = emscripten_get_callstack(flags, nullptr, 0);
  if (size <= 0) return;
  std::vector<char> trace(static_cast<std::size_t>(size));
  emscripten_get_callstack(flags, trace.data(), size);
  std::fputs(trace.data(), stderr);
}

// The one thread that ends the program goes on, `code` its exit code. That thread back here
// from inside its own end (a fault in an exit hook, a hook that ends the program) ends at
// once with the first code; another thread waits for that end. Without threads there is no
// other thread, and so no wait (which would have to be a pause on the page's thread).
void ClaimTheEnd(int code) {
  if (!reporting.exchange(true)) {
    this_thread_reports = true;
    reported_code.store(code);
    return;
  }
#ifdef __EMSCRIPTEN_PTHREADS__
  if (!this_thread_reports) {
    for (;;) emscripten_sleep(1000);
  }
#endif
  emscripten_force_exit(reported_code.load());
}

}  // namespace

void ReportFault(int code, const void* address, const char* why) {
  ClaimTheEnd(code);
  if (why != nullptr) std::fprintf(stderr, "%s\n", why);
  std::fprintf(stderr, "Runtime error %d at $%016" PRIXPTR "\n", code,
               reinterpret_cast<std::uintptr_t>(address));
  PrintTrace();
  std::fflush(stderr);
  RunExitHooks();
  emscripten_force_exit(code);
}

__attribute__((noinline)) void RunError(int code) {
  ReportFault(code, __builtin_return_address(0));
}

void ReportFaultFromSignal(int code, const void* address, void* /*signal_context*/) {
  ReportFault(code, address);
}

// operator new's handler when no memory is left: the report, never a return.
[[noreturn]] __attribute__((noinline)) void ReportOutOfMemory() {
  ReportFault(kOutOfMemory, __builtin_return_address(0));
}

void PrepareFaultReports() { std::set_new_handler(ReportOutOfMemory); }

void ReportAccessViolations() { PrepareFaultReports(); }

void SetAccessViolationCheck(AccessViolationCheck /*check*/) {}

void EndProcess(int code, const char* message) {
  ClaimTheEnd(code);
  std::fputs(message, stderr);
  std::fflush(stderr);
  emscripten_force_exit(code);
}

}  // namespace rt
