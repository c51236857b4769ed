// Messages from other threads: PostMessageA and SendMessageA called on a thread that is not
// the program's wait here until the program's thread next calls PeekMessageA, which
// delivers them. Internal to platform/win32.
//
// The handle table is the program thread's alone, so other threads check a window's
// existence against the set of live windows kept here, under the same lock.
//
// Bounds: the posts waiting here and the messages in the program thread's queue together
// stay within the queue's capacity (a post beyond it fails, as a full Win32 queue refuses
// one). A sender never waits on a window that is gone: destroying
// the window, or ending the inbox (Close, at the end of the program), releases every sender
// still waiting for it with result 0.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/win32/user/message_queue.hpp"
#include "platform/win32/types.hpp"

namespace win32::detail {

class CrossThreadInbox {
 public:
  // `queue`: the program thread's queue, which the delivered posts join.
  explicit CrossThreadInbox(const MessageQueue& queue) : queue_(queue) {}

  // The calling thread becomes the program's thread (the one whose windows these are).
  void ClaimOwnership() { owner_.store(std::this_thread::get_id()); }
  bool OnOwnerThread() const { return owner_.load() == std::this_thread::get_id(); }

  static constexpr std::size_t kMaxPosted = MessageQueue::kCapacity;

  void WindowCreated(HWND hwnd);
  // Also releases the senders still waiting for the window (result 0).
  void WindowDestroyed(HWND hwnd);
  // The program ends: every waiting sender is released (result 0), and later posts and
  // sends fail at once (no window is live any more).
  void Close();

  // From another thread: false when the window does not exist or kMaxPosted messages wait
  // already, here and in the queue.
  bool Post(const MSG& msg);
  // From another thread: waits until the program's thread has run the window procedure;
  // 0 when the window does not exist (or is gone before it was delivered).
  LRESULT Send(const MSG& msg);

  // On the program's thread: anything waiting? (One relaxed load: cheap enough for every
  // PeekMessageA.)
  bool HasMail() const { return mail_.load(std::memory_order_acquire); }

  // On the program's thread: every sent message through `send` (its result goes back to
  // the waiting sender), then every posted one through `post`, each in arrival order.
  template <typename SendFn, typename PostFn>
  void Deliver(SendFn send, PostFn post) {
    std::vector<Pending*> sent;
    std::vector<MSG> posted;
    {
      std::lock_guard lock(mutex_);
      sent.swap(sent_);
      posted.swap(posted_);
      mail_.store(false, std::memory_order_release);
    }
    for (Pending* p : sent) {
      const LRESULT result = send(p->msg);
      std::lock_guard lock(mutex_);
      p->result = result;
      p->done = true;
      delivered_.notify_all();
    }
    for (const MSG& m : posted) post(m);
  }

 private:
  struct Pending {
    MSG msg;
    LRESULT result = 0;
    bool done = false;
  };
  bool Live(HWND hwnd) const;
  // Releases the waiting senders that `matches` picks; under the lock.
  template <typename Matches>
  void ReleaseSenders(Matches matches);

  const MessageQueue& queue_;
  std::atomic<std::thread::id> owner_{};
  std::mutex mutex_;
  std::condition_variable delivered_;
  std::vector<HWND> live_;
  std::vector<Pending*> sent_;
  std::vector<MSG> posted_;
  std::atomic<bool> mail_{false};
};

}  // namespace win32::detail
