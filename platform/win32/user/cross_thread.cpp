/*
 * Hands messages from other threads to the program's thread, with the lists guarded by one mutex.
 * Post stores a copy and returns, while Send lists a pointer to a record on its own stack and
 * sleeps until that record is marked done. Both refuse a window not in live_, so WindowCreated has
 * to run first.
 */
#include "platform/win32/user/cross_thread.hpp"

#include <algorithm>

namespace win32::detail {

void CrossThreadInbox::WindowCreated(HWND hwnd) {
  std::lock_guard lock(mutex_);
  live_.push_back(hwnd);
}

// Only senders still in sent_: those Deliver has taken are finished by Deliver itself.
template <typename Matches>
void CrossThreadInbox::ReleaseSenders(Matches matches) {
  // The predicate also completes each match; its sender cannot wake and end the record's life
  // before the caller drops the lock.
  const auto released = std::remove_if(sent_.begin(), sent_.end(), [&](Pending* p) {
    if (!matches(p->msg)) return false;
    p->result = 0;
    p->done = true;
    return true;
  });
  if (released == sent_.end()) return;
  sent_.erase(released, sent_.end());
  delivered_.notify_all();
}

void CrossThreadInbox::WindowDestroyed(HWND hwnd) {
  std::lock_guard lock(mutex_);
  live_.erase(std::remove(live_.begin(), live_.end(), hwnd), live_.end());
  ReleaseSenders([&](const MSG& m) { return m.hwnd == hwnd; });
}

void CrossThreadInbox::Close() {
  std::lock_guard lock(mutex_);
  live_.clear();
  posted_.clear();
  ReleaseSenders([](const MSG&) { return true; });
}

bool CrossThreadInbox::Live(HWND hwnd) const {
  return std::find(live_.begin(), live_.end(), hwnd) != live_.end();
}

bool CrossThreadInbox::Post(const MSG& msg) {
  std::lock_guard lock(mutex_);
  if (!Live(msg.hwnd) || posted_.size() + queue_.size() >= kMaxPosted) return false;
  posted_.push_back(msg);
  mail_.store(true, std::memory_order_release);
  return true;
}

LRESULT CrossThreadInbox::Send(const MSG& msg) {
  Pending pending{msg};
  std::unique_lock lock(mutex_);
  if (!Live(msg.hwnd)) return 0;
  sent_.push_back(&pending);
  mail_.store(true, std::memory_order_release);
  // Waiting gives up mutex_; the predicate is needed because notify_all wakes every sender,
  // whichever was answered.
  delivered_.wait(lock, [&] { return pending.done; });
  return pending.result;
}

}  // namespace win32::detail
