// A fault inside the allocator, with its lock held: the report line and the exit code still
// come, although every later allocation in the process would wait for ever (so the trace,
// which allocates, is given up when its time is over). A binary of its own: it replaces
// malloc for the whole process with one that takes a lock, the way the C library's does.
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

#include "runtime/fault.hpp"
#include "runtime/program.hpp"
#include "tests/support/libc_allocator.hpp"

namespace {

pthread_mutex_t heap_lock = PTHREAD_MUTEX_INITIALIZER;
std::atomic<bool> fault_inside_malloc{false};
int* volatile null_pointer = nullptr;

struct HeapLock {
  HeapLock() {
    pthread_mutex_lock(&heap_lock);
    if (fault_inside_malloc.load()) *null_pointer = 1;
  }
  ~HeapLock() { pthread_mutex_unlock(&heap_lock); }
};

}  // namespace

extern "C" {
void* malloc(std::size_t n) {
  HeapLock lock;
  return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) {
  HeapLock lock;
  return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) {
  HeapLock lock;
  return __libc_realloc(p, n);
}
void* memalign(std::size_t alignment, std::size_t n) {
  HeapLock lock;
  return __libc_memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) {
  HeapLock lock;
  *out = __libc_memalign(alignment, n);
  return *out != nullptr ? 0 : 12;  // ENOMEM
}
void* aligned_alloc(std::size_t alignment, std::size_t n) {
  HeapLock lock;
  return __libc_memalign(alignment, n);
}
void free(void* p) {
  HeapLock lock;
  __libc_free(p);
}
}

namespace {

void SayHookRan() {
  static const char kText[] = "hook ran\n";
  if (write(STDERR_FILENO, kText, sizeof kText - 1) < 0) std::_Exit(99);
}

void AllocateInHook() { std::free(std::malloc(16)); }

__attribute__((noinline)) void AllocateAndFault() {
  fault_inside_malloc = true;
  std::free(std::malloc(32));
}

TEST(FaultInsideMalloc, ReportsTheLineRunsTheHooksAndExitsWith216) {
  EXPECT_EXIT(
      {
        rt::StartProgram();
        rt::AddExitHook(SayHookRan);
        AllocateAndFault();
      },
      ::testing::ExitedWithCode(216), "^Runtime error 216 at \\$[0-9A-F]{16}\n(.*\n)?hook ran\n$");
}

// A hook that needs the allocator waits for ever: the watchdog ends the process, with the
// error's code.
TEST(FaultInsideMalloc, AHookThatHangsIsCutShortWithTheSameCode) {
  EXPECT_EXIT(
      {
        rt::StartProgram();
        rt::AddExitHook(AllocateInHook);
        AllocateAndFault();
      },
      ::testing::ExitedWithCode(216), "^Runtime error 216 at \\$[0-9A-F]{16}\n");
}

}  // namespace
