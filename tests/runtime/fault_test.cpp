// Every run-time error path ends the process with the error number as exit code, the report
// line "Runtime error N at $ADDRESS" first on stderr, and a stack trace that names the
// function that failed.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cfenv>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <limits>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "runtime/checked_array.hpp"
#include "runtime/checks.hpp"
#include "runtime/fault.hpp"
#include "runtime/fp_traps.hpp"
#include "runtime/program.hpp"

namespace {

// volatile keeps the compiler from folding the faulting operations at compile time.
volatile double zero = 0.0;
volatile double nan_result = 0.0;
volatile double one = 1.0;
volatile double huge = 1e308;
volatile double tiny = 1e-308;
volatile int int_zero = 0;
volatile int big_int = std::numeric_limits<int>::max();
volatile long wide = 70000;
volatile int index_value = 11;
// A page that may not be touched: writing to it is a plain SIGSEGV (a write through a null
// pointer would be caught by UBSan first, in the sanitizer build).
int* const protected_page = static_cast<int*>(
    mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0));
volatile int no_depth_limit = std::numeric_limits<int>::max();

__attribute__((noinline)) void NarrowOutOfRange() { rt::Narrow<std::uint16_t>(wide); }
__attribute__((noinline)) void AddThatOverflows() { rt::Add<int>(big_int, 1); }
__attribute__((noinline)) void MultiplyThatOverflows() { rt::Mul<int>(big_int, 2); }
__attribute__((noinline)) void IndexOutsideTheArray() {
  rt::CheckedArray<int, -10, 10> a;
  a[index_value] = 1;
}
__attribute__((noinline)) void RoundBeyondSixteenBits() { rt::RoundTo<std::int16_t>(32767.5 * one); }
// Where the CPU cannot trap, the error is found where a simulation would look: at the check
// that follows the operation, in the same function. The read after the check keeps it from
// being a tail call, which would leave the function out of the trace.
__attribute__((noinline)) void ZeroDividedByZero() {
  zero = zero / zero;
  rt::CheckFpFlags();
  nan_result = zero;
}
__attribute__((noinline)) void OneDividedByZero() {
  zero = one / zero;
  rt::CheckFpFlags();
  nan_result = zero;
}
__attribute__((noinline)) void OverflowingProduct() {
  zero = huge * huge;
  rt::CheckFpFlags();
  nan_result = zero;
}
#if defined(__x86_64__)
__attribute__((noinline)) void IntegerDivisionByZero() { int_zero = big_int / int_zero; }
#endif
__attribute__((noinline)) void WriteToAProtectedPage() { *static_cast<volatile int*>(protected_page) = 1; }
__attribute__((noinline)) int RecurseForEver(int depth) {
  volatile char frame[512];
  frame[0] = static_cast<char>(depth);
  return depth < no_depth_limit ? RecurseForEver(depth + 1) + frame[0] : 0;
}
__attribute__((noinline)) void OverflowTheStack() { int_zero = RecurseForEver(0); }
// A page of a mapping that lies beyond the end of its (empty) file: SIGBUS on access.
__attribute__((noinline)) void ReadBeyondTheFile() {
  const int fd = memfd_create("empty", 0);
  auto* page = static_cast<volatile char*>(
      mmap(nullptr, 4096, PROT_READ, MAP_PRIVATE, fd, 0));
  int_zero = page[0];
}

struct FaultCase {
  const char* name;
  void (*fault)();
  int code;
  const char* function;
};

void PrintTo(const FaultCase& c, std::ostream* out) { *out << c.name; }

const FaultCase kFaults[] = {
    {"narrowing", NarrowOutOfRange, 201, "NarrowOutOfRange"},
    {"sum", AddThatOverflows, 215, "AddThatOverflows"},
    {"product", MultiplyThatOverflows, 215, "MultiplyThatOverflows"},
    {"index", IndexOutsideTheArray, 201, "IndexOutsideTheArray"},
    {"rounding", RoundBeyondSixteenBits, 201, "RoundBeyondSixteenBits"},
    {"invalid", ZeroDividedByZero, 207, "ZeroDividedByZero"},
    {"divide_by_zero", OneDividedByZero, 200, "OneDividedByZero"},
    {"overflow", OverflowingProduct, 205, "OverflowingProduct"},
#if defined(__x86_64__)
    // AArch64's integer division by zero gives 0 and raises nothing.
    {"integer_divide_by_zero", IntegerDivisionByZero, 200, "IntegerDivisionByZero"},
#endif
    {"protected_page_write", WriteToAProtectedPage, 216, "WriteToAProtectedPage"},
    {"stack_overflow", OverflowTheStack, 216, "RecurseForEver"},
    {"bus_error", ReadBeyondTheFile, 216, "ReadBeyondTheFile"},
};

class FaultReport : public ::testing::TestWithParam<FaultCase> {};

TEST_P(FaultReport, ExitsWithTheErrorNumberAReportLineAndATrace) {
  const FaultCase& c = GetParam();
  const std::string pattern = std::string("^Runtime error ") + std::to_string(c.code) +
                              " at \\$[0-9A-F]{16}\n.*" + c.function;
  EXPECT_EXIT(
      {
        rt::StartProgram();
        c.fault();
        std::fputs("survived\n", stderr);
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(c.code), pattern);
}

INSTANTIATE_TEST_SUITE_P(EveryErrorPath, FaultReport, ::testing::ValuesIn(kFaults),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(FpTraps, UnderflowDenormalsAndInexactPassSilently) {
  rt::StartProgram();
  const double underflowed = tiny * tiny;
  const double denormal = tiny / 1e10;
  const double inexact = one / 3.0;
  rt::MaskFpTrapsForThisThread();
  EXPECT_EQ(underflowed, 0.0);
  EXPECT_GT(denormal, 0.0);
  EXPECT_GT(inexact, 0.33);
}

TEST(FpTraps, MaskedScopeRestoresTheTraps) {
  EXPECT_EXIT(
      {
        rt::StartProgram();
        {
          rt::FpTrapsMasked masked;
          nan_result = zero / zero;  // NaN, no trap
        }
        std::fputs(nan_result != nan_result ? "nan inside\n" : "no nan\n", stderr);
        ZeroDividedByZero();
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(207), "^nan inside\nRuntime error 207");
}

void SayHookRan() { std::fputs("hook ran\n", stderr); }

TEST(ExitHooks, RunAfterTheReportLineAndTraceBeforeTheProcessEnds) {
  EXPECT_EXIT(
      {
        rt::StartProgram();
        rt::AddExitHook(SayHookRan);
        NarrowOutOfRange();
      },
      ::testing::ExitedWithCode(201),
      "^Runtime error 201 at \\$[0-9A-F]{16}\n.*NarrowOutOfRange.*\nhook ran\n$");
}

TEST(ExitHooks, RemovedHooksDoNotRun) {
  EXPECT_EXIT(
      {
        rt::AddExitHook(SayHookRan);
        rt::RemoveExitHook(SayHookRan);
        NarrowOutOfRange();
      },
      ::testing::ExitedWithCode(201), "^Runtime error 201 at");
}

// Another thread holds stderr's lock for good: the report line still comes out (it does not
// go through stdio) and the process still ends with the error's code; the trace, which
// needs that lock, is given up when its time is over.
TEST(FaultReport, EndsWithTheLineAndTheCodeWhileAnotherThreadHoldsALock) {
  EXPECT_EXIT(
      {
        rt::StartProgram();
        std::atomic<bool> locked{false};
        std::thread([&] {
          flockfile(stderr);
          locked = true;
          for (;;) pause();
        }).detach();
        while (!locked) std::this_thread::yield();
        WriteToAProtectedPage();
      },
      ::testing::ExitedWithCode(216), "^Runtime error 216 at \\$[0-9A-F]{16}\n");
}

// stderr is a pipe that is full and never read: the report line itself blocks, and the
// watchdog, armed before it, still ends the process with the error's code. A guard thread
// ends a report that would hang for ever with 99 instead.
TEST(FaultReport, EndsWithTheCodeWhenStderrIsAStalledPipe) {
  EXPECT_EXIT(
      {
        std::thread([] {
          std::this_thread::sleep_for(std::chrono::seconds(3 * rt::kReportSeconds));
          std::_Exit(99);
        }).detach();
        int ends[2];
        if (pipe2(ends, O_NONBLOCK) != 0) std::_Exit(98);
        static const char kBlock[4096] = {};
        for (std::size_t size = sizeof kBlock; size > 0; size /= 2)
          while (write(ends[1], kBlock, size) > 0) {
          }
        fcntl(ends[1], F_SETFL, 0);  // blocking again, so the next write waits for a reader
        dup2(ends[1], STDERR_FILENO);
        rt::StartProgram();
        NarrowOutOfRange();
      },
      ::testing::ExitedWithCode(201), "");
}

// A fault inside an exit hook ends the report at once, with the first error's code.
void FaultInHook() { WriteToAProtectedPage(); }

TEST(FaultReport, AFaultInsideAHookEndsWithTheFirstCode) {
  EXPECT_EXIT(
      {
        rt::StartProgram();
        rt::AddExitHook(FaultInHook);
        NarrowOutOfRange();
      },
      ::testing::ExitedWithCode(201), "^Runtime error 201 at \\$[0-9A-F]{16}\n");
}

// A layer's own end (a lost display) met inside a report, from an exit hook that tidies a
// window on a dead connection: the report's code ends the process, and the layer's message
// is not added to the report.
void EndTheProcessInHook() { rt::EndProcess(1, "Error: the display connection was lost\n"); }

TEST(FaultReport, AnEndOfALayersOwnInsideAHookEndsWithTheReportsCode) {
  EXPECT_EXIT(
      {
        rt::StartProgram();
        rt::AddExitHook(EndTheProcessInHook);
        NarrowOutOfRange();
      },
      ::testing::ExitedWithCode(201), "^Runtime error 201 at \\$[0-9A-F]{16}\n");
}

// Outside any report, the layer's end is its message and its code.
TEST(FaultReport, AnEndOfALayersOwnIsItsMessageAndCode) {
  EXPECT_EXIT(rt::EndProcess(1, "Error: the display connection was lost\n"), ::testing::ExitedWithCode(1),
              "^Error: the display connection was lost\n$");
}

}  // namespace
