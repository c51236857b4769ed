/*
 * Keeps messages in arrival order in a circular buffer, position 0 being the oldest, at head_.
 * Push appends behind the newest. Take and DropWindow close the gaps they make, so positions stay
 * contiguous.
 */
#include "platform/win32/user/message_queue.hpp"

namespace win32::detail {

bool MessageQueue::Push(const QueuedMessage& m) {
  const std::size_t count = size();
  if (count == kCapacity) return false;
  if (count == ring_.size()) {
    // Sizes run 64, 128, 256, staying powers of two for At's mask; copying through At unwraps the
    // old ring, so head_ restarts at 0.
    std::vector<QueuedMessage> bigger(ring_.empty() ? 64 : ring_.size() * 2);
    for (std::size_t i = 0; i < count; ++i) bigger[i] = At(i);
    ring_.swap(bigger);
    head_ = 0;
  }
  At(count) = m;
  count_.store(count + 1, std::memory_order_relaxed);
  return true;
}

QueuedMessage* MessageQueue::Newest() { return empty() ? nullptr : &At(size() - 1); }

bool MessageQueue::Take(const MessageFilter& filter, bool remove, QueuedMessage& out) {
  for (std::size_t i = 0, n = size(); i < n; ++i) {
    if (!filter.Matches(At(i).msg)) continue;
    out = At(i);
    if (remove) RemoveAt(i);
    return true;
  }
  return false;
}

void MessageQueue::DropWindow(HWND hwnd) {
  std::size_t kept = 0;
  // kept never passes i, so compacting in place overwrites no unread message.
  for (std::size_t i = 0, n = size(); i < n; ++i)
    if (At(i).msg.hwnd != hwnd) At(kept++) = At(i);
  count_.store(kept, std::memory_order_relaxed);
}

void MessageQueue::RemoveAt(std::size_t i) {
  if (i == 0) {
    head_ = (head_ + 1) & (ring_.size() - 1);
  } else {
    for (std::size_t j = i; j + 1 < size(); ++j) At(j) = At(j + 1);
  }
  count_.store(size() - 1, std::memory_order_relaxed);
}

}  // namespace win32::detail
