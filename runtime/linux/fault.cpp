#include "runtime/fault.hpp"
#include "runtime/exit_hooks.hpp"
#include "runtime/linux/signal_context.hpp"

#include <backward.hpp>
#include <unwind.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cfenv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <ucontext.h>
#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define GRAVITY_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define GRAVITY_ASAN 1
#endif
#endif
#ifdef GRAVITY_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace rt {
namespace {

constexpr std::size_t kTraceDepth = 32;
constexpr std::size_t kMaxFrames = kTraceDepth + 16;  // room for the report's own frames
constexpr std::size_t kStackBytes = 1 << 20;          // for symbolising in the trace child

std::atomic<long> reporting_thread{0};  // 0 until a report starts
std::atomic<int> reported_code{0};

// The trace taken at the fault: return addresses, the first one at the fault.
std::array<void*, kMaxFrames> frames{};
std::size_t frame_count = 0;
std::size_t first_frame = 0;

long ThreadId() { return syscall(SYS_gettid); }

void WriteAll(const char* text, std::size_t size) {
  while (size > 0) {
    const ssize_t written = write(STDERR_FILENO, text, size);
    if (written > 0) {
      text += written;
      size -= static_cast<std::size_t>(written);
    } else if (written < 0 && errno != EINTR) {
      return;
    }
  }
}

// "Runtime error <code> at $<16 hex digits>", formatted by hand: no stdio, no allocation.
void WriteReportLine(int code, const void* address) {
  char line[64];
  std::size_t n = 0;
  const auto put = [&](const char* text) {
    while (*text != '\0') line[n++] = *text++;
  };
  put("Runtime error ");
  char digits[10];
  int count = 0;
  for (auto v = static_cast<unsigned>(code); count == 0 || v != 0; v /= 10)
    digits[count++] = static_cast<char>('0' + v % 10);
  while (count > 0) line[n++] = digits[--count];
  put(" at $");
  const auto bits = reinterpret_cast<std::uintptr_t>(address);
  for (int shift = 60; shift >= 0; shift -= 4) line[n++] = "0123456789ABCDEF"[(bits >> shift) & 15u];
  line[n++] = '\n';
  WriteAll(line, n);
}

void SetHandler(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

void Unblock(int signal) {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, signal);
  pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

void OnWatchdog(int) { _exit(reported_code.load()); }

void ArmWatchdog(unsigned seconds) {
  SetHandler(SIGALRM, OnWatchdog);
  Unblock(SIGALRM);
  alarm(seconds);
}

// One frame of the unwinder: its instruction address, less one for a return address (so
// that it lies inside the call), as the symboliser expects.
_Unwind_Reason_Code OnFrame(_Unwind_Context* context, void*) {
  if (frame_count == kMaxFrames) return _URC_END_OF_STACK;
  int before_instruction = 0;
  std::uintptr_t ip = _Unwind_GetIPInfo(context, &before_instruction);
  if (ip == 0) return _URC_END_OF_STACK;
  if (before_instruction == 0) --ip;
  frames[frame_count++] = reinterpret_cast<void*>(ip);
  return _URC_NO_REASON;
}

// Unwinds the calling thread's stack (through a signal frame too) into `frames`; the trace
// starts at `address` when it is found there.
void TakeTrace(const void* address) {
  frame_count = 0;
  _Unwind_Backtrace(OnFrame, nullptr);
  first_frame = 0;
  for (std::size_t i = 0; i < frame_count; ++i) {
    if (frames[i] == address) {
      first_frame = i;
      break;
    }
  }
}

// The taken trace in the shape backward's printer reads.
struct TakenTrace {
  std::size_t size() const { return std::min(frame_count - first_frame, kTraceDepth); }
  std::size_t thread_id() const { return 0; }
  backward::Trace operator[](std::size_t i) const {
    return backward::Trace(frames[first_frame + i], i);
  }
  void* const* begin() const { return frames.data() + first_frame; }
};

// Runs in the trace child only: the parent's memory, this thread alone.
[[noreturn]] void PrintTraceAndExit() {
  for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGALRM})
    SetHandler(signal, SIG_DFL);
  Unblock(SIGALRM);
  alarm(kTraceSeconds);
  TakenTrace trace;
  backward::Printer printer;
  printer.snippet = false;
  printer.address = true;
  printer.object = false;
  printer.color_mode = backward::ColorMode::never;
  printer.print(trace, stderr);
  std::fflush(stderr);
  _exit(0);
}

// The trace is symbolised in a child process made by _Fork, which runs no fork handlers and
// takes no lock: a lock this process holds (malloc's, stdio's, the loader's) can stall only
// the child, and the child's alarm ends it.
void PrintTrace() {
  const pid_t child = _Fork();
  if (child == 0) PrintTraceAndExit();
  if (child < 0) return;
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

// Steps 4 and 5 of the report, as ordinary code.
[[noreturn]] void FinishReport() {
  fedisableexcept(FE_ALL_EXCEPT);
  PrintTrace();
  RunExitHooks();
  _exit(reported_code.load());
}

// FinishReport entered by returning from the signal handler onto the report's own stack.
// An address-sanitized build is told of the switch, or it takes the new stack for a
// corrupted one and warns on stderr in the middle of the report.
[[noreturn]] void FinishReportOnOwnStack() {
#ifdef GRAVITY_ASAN
  __sanitizer_finish_switch_fiber(nullptr, nullptr, nullptr);
#endif
  FinishReport();
}

// The one thread that ends the process goes on (with `code` as the exit code); any other
// waits for that end, and the ending thread itself, back here from inside its own end (a
// fault in the report, or an exit hook that ends the process), ends at once.
void ClaimTheEnd(int code) {
  const long self = ThreadId();
  long reporter = 0;
  if (!reporting_thread.compare_exchange_strong(reporter, self)) {
    if (reporter == self) _exit(reported_code.load());
    for (;;) pause();  // the first end ends the process
  }
  reported_code.store(code);
}

// Steps 1 and 2, on the one thread that reports: a fault inside the report ends the process
// here, and another thread's fault while a report is under way waits for its end.
void StartReport(int code, const void* address, const char* why = nullptr) {
  fedisableexcept(FE_ALL_EXCEPT);
  ClaimTheEnd(code);
  // Armed before the first write: a stalled stderr (a pipe nobody reads) must not hold the
  // report, and with it the exit, for ever.
  ArmWatchdog(kReportSeconds);
  if (why != nullptr) {
    WriteAll(why, std::strlen(why));
    WriteAll("\n", 1);
  }
  WriteReportLine(code, address);
  TakeTrace(address);
}

void* ReportStack() {
  static void* const stack = [] {
    void* p = mmap(nullptr, kStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                   -1, 0);
    return p == MAP_FAILED ? nullptr : p;
  }();
  return stack;
}

std::atomic<AccessViolationCheck> access_violation_check{nullptr};

void OnAccessViolation(int, siginfo_t*, void* context) {
  if (const AccessViolationCheck check = access_violation_check.load()) check();
  const auto* uc = static_cast<const ucontext_t*>(context);
  ReportFaultFromSignal(kAccessViolation, CodeAddress(*uc), context);
}

}  // namespace

void SetAccessViolationCheck(AccessViolationCheck check) { access_violation_check.store(check); }

void EndProcess(int code, const char* message) {
  ClaimTheEnd(code);
  WriteAll(message, std::strlen(message));
  _exit(code);
}

void ReportFault(int code, const void* address, const char* why) {
  StartReport(code, address, why);
  FinishReport();
}

void ReportFaultFromSignal(int code, const void* address, void* signal_context) {
  StartReport(code, address);
  void* const stack = ReportStack();
  if (stack == nullptr) FinishReport();  // no stack of its own: finish in the handler
  // Return from the handler into FinishReportOnOwnStack, as if called on a stack of its own.
  ResumeIn(*static_cast<ucontext_t*>(signal_context), &FinishReportOnOwnStack,
           static_cast<char*>(stack) + kStackBytes);
#ifdef GRAVITY_ASAN
  __sanitizer_start_switch_fiber(nullptr, stack, kStackBytes);  // the faulting stack is left for good
#endif
}

__attribute__((noinline)) void RunError(int code) {
  // The return address points just after the call in the failing check; step back one byte
  // so that the address (and the trace's first frame) is inside the check itself.
  auto* address = static_cast<const char*>(__builtin_return_address(0)) - 1;
  ReportFault(code, address);
}

void PrepareFaultReports() {
  ReportStack();
  frame_count = 0;
  _Unwind_Backtrace(OnFrame, nullptr);  // the unwinder's first use may allocate: not in a fault
  frame_count = 0;
}

void ReportAccessViolations() {
  PrepareFaultReports();
  thread_local void* const alt_stack = [] {
    void* p = mmap(nullptr, kStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                   -1, 0);
    return p == MAP_FAILED ? nullptr : p;
  }();
  if (alt_stack != nullptr) {
    stack_t stack{};
    stack.ss_sp = alt_stack;
    stack.ss_size = kStackBytes;
    sigaltstack(&stack, nullptr);
  }
  struct sigaction action {};
  action.sa_sigaction = OnAccessViolation;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  sigaction(SIGSEGV, &action, nullptr);
  sigaction(SIGBUS, &action, nullptr);
}

}  // namespace rt
