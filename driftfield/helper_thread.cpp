/*
 * Runs a job on a second thread each time a counter is seen to have moved. Wake raises the
 * counter, and Loop compares it with the last value it saw, so several wakes between two looks
 * cost one run. Shutdown takes the same path, with stop_ set before the wake.
 */
#include "driftfield/helper_thread.hpp"

#include <chrono>

#include "platform/simd/cpu.hpp"
#include "runtime/fp_traps.hpp"
#include "platform/simd/spin_pause.hpp"

namespace driftfield {
namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kSpinFor = std::chrono::microseconds(300);

// Waits until `value` differs from `old`: spinning first, then sleeping on it.
std::uint32_t AwaitChange(const std::atomic<std::uint32_t>& value, std::uint32_t old) {
  const auto deadline = Clock::now() + kSpinFor;
  for (int spins = 1;; ++spins) {
    const std::uint32_t now = value.load(std::memory_order_acquire);
    if (now != old) return now;
    simd::SpinPause();
    if (spins % 256 == 0 && Clock::now() > deadline) break;
  }
  // Returns at once if the value has already changed, so a wake arriving after the last spin is
  // not lost.
  value.wait(old, std::memory_order_acquire);
  return value.load(std::memory_order_acquire);
}

}  // namespace

HelperThread::HelperThread(void (*job)()) : job_(job), thread_([this] { Loop(); }) {}

HelperThread::~HelperThread() {
  // Relaxed is enough: the release increment in Wake publishes it to the acquiring load in
  // AwaitChange.
  stop_.store(true, std::memory_order_relaxed);
  Wake();
  thread_.join();
}

void HelperThread::Wake() {
  wakes_.fetch_add(1, std::memory_order_release);
  wakes_.notify_one();
}

void HelperThread::Loop() {
  std::uint32_t seen = 0;
  for (;;) {
    seen = AwaitChange(wakes_, seen);
    if (stop_.load(std::memory_order_relaxed)) return;
    job_();
    rt::CheckFpFlags();  // its own flags: the main thread's check cannot see them
  }
}

bool HasTwoProcessors() { return simd::UsableProcessors() >= 2; }

}  // namespace driftfield
