// A second thread that lives as long as the process and runs one job, again and again, each
// time it is woken. Made for jobs a few tens of microseconds long: after a job it spins for a
// while before it sleeps, so a wake soon after starts the job at once. Wakes that come while
// the job runs are folded into one more run; the job itself finds out what there is to do.
#pragma once

#include <atomic>
#include <cstdint>
#include <thread>

namespace driftfield {

class HelperThread {
 public:
  explicit HelperThread(void (*job)());
  ~HelperThread();
  HelperThread(const HelperThread&) = delete;
  HelperThread& operator=(const HelperThread&) = delete;

  void Wake();

 private:
  void Loop();

  void (*const job_)();
  std::atomic<std::uint32_t> wakes_{0};
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

// Whether a helper thread can start at all: not in the browser's build without threads, where
// the program runs alone on the page's thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
inline constexpr bool kHelperCanStart = false;
#else
inline constexpr bool kHelperCanStart = true;
#endif

// Whether this process may run on at least two processors (its affinity mask, not the
// machine's count).
bool HasTwoProcessors();

}  // namespace driftfield
