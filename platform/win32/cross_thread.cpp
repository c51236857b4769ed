/*
 * Queues messages for live windows under one mutex: Post returns at once, Send blocks until its
 * message is marked done.
 */
#include "platform/win32/cross_thread.hpp"

#include <algorithm>

namespace win32::detail {

void CrossThreadInbox::WindowCreated(HWND hwnd) {
  std::lock_guard lock(mutex_);
  live_.push_back(hwnd);
}

void CrossThreadInbox::WindowDestroyed(HWND hwnd) {
  std::lock_guard lock(mutex_);
  live_.erase(std::remove(live_.begin(), live_.end(), hwnd), live_.end());
}

// Takes no lock itself: callers hold mutex_, so no window can leave live_ between this check and
// the queueing.
bool CrossThreadInbox::Live(HWND hwnd) const {
  return std::find(live_.begin(), live_.end(), hwnd) != live_.end();
}

bool CrossThreadInbox::Post(const MSG& msg) {
  std::lock_guard lock(mutex_);
  if (!Live(msg.hwnd)) return false;
  posted_.push_back(msg);
  mail_.store(true, std::memory_order_release);
  return true;
}

LRESULT CrossThreadInbox::Send(const MSG& msg) {
  Pending pending{msg};
  std::unique_lock lock(mutex_);
  if (!Live(msg.hwnd)) return 0;
  // The queue gets a pointer into this stack frame, valid only until the wait below ends.
  sent_.push_back(&pending);
  mail_.store(true, std::memory_order_release);
  delivered_.wait(lock, [&] { return pending.done; });
  return pending.result;
}

}  // namespace win32::detail
