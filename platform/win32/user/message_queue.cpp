#include "platform/win32/user/message_queue.hpp"

namespace win32::detail {

void MessageQueue::Push(const QueuedMessage& m) {
  if (count_ == ring_.size()) {
    std::vector<QueuedMessage> bigger(ring_.empty() ? 64 : ring_.size() * 2);
    for (std::size_t i = 0; i < count_; ++i) bigger[i] = At(i);
    ring_.swap(bigger);
    head_ = 0;
  }
  At(count_++) = m;
}

QueuedMessage* MessageQueue::Newest() { return count_ == 0 ? nullptr : &At(count_ - 1); }

bool MessageQueue::Take(const MessageFilter& filter, bool remove, QueuedMessage& out) {
  for (std::size_t i = 0; i < count_; ++i) {
    if (!filter.Matches(At(i).msg)) continue;
    out = At(i);
    if (remove) RemoveAt(i);
    return true;
  }
  return false;
}

void MessageQueue::DropWindow(HWND hwnd) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < count_; ++i)
    if (At(i).msg.hwnd != hwnd) At(kept++) = At(i);
  count_ = kept;
}

void MessageQueue::RemoveAt(std::size_t i) {
  if (i == 0) {
    head_ = (head_ + 1) & (ring_.size() - 1);
  } else {
    for (std::size_t j = i; j + 1 < count_; ++j) At(j) = At(j + 1);
  }
  --count_;
}

}  // namespace win32::detail
