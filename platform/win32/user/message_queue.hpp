// The program's posted messages: one FIFO for all its windows. Internal to platform/win32.
//
// A ring that grows by doubling and never shrinks, so that steady posting and taking
// allocates nothing. Taking finds the oldest message that matches a window and a code
// range; a match behind older messages of other windows is taken out of the middle.
// It holds at most kCapacity messages, as a Win32 thread's queue does: a push beyond them
// is refused (PostMessageA then returns FALSE; input that finds it full is dropped).
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/win32/types.hpp"

namespace win32::detail {

struct QueuedMessage {
  MSG msg{};
  // For a key-down: the characters (Windows-1252) its key press typed, which
  // TranslateMessage turns into WM_CHAR messages.
  std::array<char, 8> text{};
  std::uint8_t text_length = 0;

  std::string_view Text() const { return {text.data(), text_length}; }
};

// What PeekMessageA asks for: window 0 means any window; codes 0..0 mean every code.
struct MessageFilter {
  HWND hwnd = 0;
  UINT min = 0;
  UINT max = 0;

  bool Matches(const MSG& m) const {
    if (hwnd != 0 && m.hwnd != hwnd) return false;
    if (min == 0 && max == 0) return true;
    return m.message >= min && m.message <= max;
  }
};

class MessageQueue {
 public:
  static constexpr std::size_t kCapacity = 10000;

  // False (and nothing queued) when kCapacity messages wait already.
  bool Push(const QueuedMessage& m);
  // The newest message, to which a key press's text is added; nullptr when empty.
  QueuedMessage* Newest();
  // The oldest match, removed when `remove`; false (and `out` untouched) without a match.
  bool Take(const MessageFilter& filter, bool remove, QueuedMessage& out);
  // Drops every message of a window (it was destroyed).
  void DropWindow(HWND hwnd);

  // Any thread may ask (the inbox does, to refuse posts the queue has no room for); only
  // the program's thread changes it.
  std::size_t size() const { return count_.load(std::memory_order_relaxed); }
  bool empty() const { return size() == 0; }

 private:
  QueuedMessage& At(std::size_t i) { return ring_[(head_ + i) & (ring_.size() - 1)]; }
  void RemoveAt(std::size_t i);

  std::vector<QueuedMessage> ring_;  // capacity a power of two
  std::size_t head_ = 0;
  std::atomic<std::size_t> count_{0};
};

}  // namespace win32::detail
