// The windowing half's logic that needs no window: the posted-message queue, the inbox for
// other threads, keys as Win32 reports them, code-page text and the frame model.
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "platform/win32/sdl/keyboard.hpp"
#include "platform/win32/user/cross_thread.hpp"
#include "platform/win32/user/frame_model.hpp"
#include "platform/win32/user/message_queue.hpp"
#include "platform/win32/user/user32.hpp"

namespace {

using namespace win32;
using namespace win32::detail;

QueuedMessage Queued(HWND hwnd, UINT code, WPARAM wparam = 0) {
  QueuedMessage q;
  q.msg = MSG{hwnd, code, wparam, 0, 0, {0, 0}};
  return q;
}

TEST(MessageQueue, OldestMatchFirstAndMatchesTakenFromTheMiddle) {
  MessageQueue q;
  for (int i = 0; i < 200; ++i) {  // past the first growth, with the ring wrapped
    q.Push(Queued(1, WM_USER, i));
    QueuedMessage out;
    if (i % 2 == 0) {
      ASSERT_TRUE(q.Take(MessageFilter{}, true, out));
    }
  }
  q.Push(Queued(2, WM_KEYDOWN, 27));
  q.Push(Queued(1, WM_CHAR, 'a'));
  QueuedMessage out;
  ASSERT_TRUE(q.Take(MessageFilter{2, 0, 0}, false, out));  // a peek leaves it
  ASSERT_TRUE(q.Take(MessageFilter{2, 0, 0}, true, out));
  EXPECT_EQ(out.msg.wParam, 27);
  ASSERT_TRUE(q.Take(MessageFilter{1, WM_CHAR, WM_CHAR}, true, out));
  EXPECT_EQ(out.msg.wParam, 'a');
  ASSERT_TRUE(q.Take(MessageFilter{}, true, out));
  EXPECT_EQ(out.msg.wParam, 100);  // the oldest left
  q.DropWindow(1);
  EXPECT_TRUE(q.empty());
  EXPECT_FALSE(q.Take(MessageFilter{}, true, out));
}

TEST(CrossThreadInbox, PostedAndSentMessagesWaitForTheOwner) {
  MessageQueue queue;
  CrossThreadInbox inbox(queue);
  inbox.ClaimOwnership();
  inbox.WindowCreated(5);
  LRESULT sent_result = -1;
  bool posted = false, dead_posted = true;
  std::thread other([&] {
    EXPECT_FALSE(inbox.OnOwnerThread());
    posted = inbox.Post(MSG{5, WM_USER, 1, 2, 0, {0, 0}});
    dead_posted = inbox.Post(MSG{6, WM_USER, 1, 2, 0, {0, 0}});
    sent_result = inbox.Send(MSG{5, WM_USER, 3, 4, 0, {0, 0}});  // waits for Deliver
  });
  int sends = 0, posts = 0;
  while (sends == 0) {
    if (inbox.HasMail())
      inbox.Deliver([&](const MSG& m) { return ++sends, m.wParam * 10; },
                    [&](const MSG& m) { posts += m.wParam; });
    std::this_thread::yield();
  }
  other.join();
  EXPECT_TRUE(posted);
  EXPECT_FALSE(dead_posted);
  EXPECT_EQ(posts, 1);
  EXPECT_EQ(sent_result, 30);
  inbox.WindowDestroyed(5);
  EXPECT_EQ(inbox.Send(MSG{5, WM_USER, 3, 4, 0, {0, 0}}), 0);  // gone: no wait
}

// Posts that nobody takes stop at the cap instead of growing without end, counting those
// delivered into the queue and not yet taken; taking them makes room again.
TEST(CrossThreadInbox, PostsBeyondTheCapFailUntilTheOwnerTakesThem) {
  MessageQueue queue;
  CrossThreadInbox inbox(queue);
  inbox.ClaimOwnership();
  inbox.WindowCreated(5);
  const auto post_from_another_thread = [&](std::size_t times) {
    std::size_t accepted = 0;
    std::thread([&] {
      for (std::size_t i = 0; i < times; ++i)
        accepted += inbox.Post(MSG{5, WM_USER, 0, 0, 0, {0, 0}}) ? 1 : 0;
    }).join();
    return accepted;
  };
  EXPECT_EQ(post_from_another_thread(CrossThreadInbox::kMaxPosted + 50), CrossThreadInbox::kMaxPosted);
  std::size_t delivered = 0;
  inbox.Deliver([](const MSG&) { return LRESULT{0}; },
                [&](const MSG& m) { delivered += queue.Push(QueuedMessage{m}) ? 1 : 0; });
  EXPECT_EQ(delivered, CrossThreadInbox::kMaxPosted);
  EXPECT_EQ(post_from_another_thread(1), 0u);  // all of them wait in the queue now
  QueuedMessage taken;
  ASSERT_TRUE(queue.Take(MessageFilter{}, true, taken));
  EXPECT_EQ(post_from_another_thread(2), 1u);
}

// The queue holds what a Win32 queue holds at most, whoever pushes; taking makes room.
TEST(MessageQueue, RefusesPushesBeyondItsCapacity) {
  MessageQueue q;
  std::size_t accepted = 0;
  for (std::size_t i = 0; i < MessageQueue::kCapacity + 50; ++i) accepted += q.Push(Queued(1, WM_USER, static_cast<WPARAM>(i)));
  EXPECT_EQ(accepted, 10000u);
  QueuedMessage out;
  ASSERT_TRUE(q.Take(MessageFilter{}, true, out));
  EXPECT_EQ(out.msg.wParam, 0);
  EXPECT_TRUE(q.Push(Queued(1, WM_USER, 1)));
  EXPECT_FALSE(q.Push(Queued(1, WM_USER, 2)));
}

// A sender waiting for a window that goes, or for a program that ends, is let go with 0;
// neither the sender nor the end of the inbox waits for ever.
TEST(CrossThreadInbox, WaitingSendersAreReleasedWhenTheWindowGoesOrTheProgramEnds) {
  for (const bool program_ends : {false, true}) {
    SCOPED_TRACE(program_ends ? "program ends" : "window destroyed");
    MessageQueue queue;
    CrossThreadInbox inbox(queue);
    inbox.ClaimOwnership();
    inbox.WindowCreated(5);
    LRESULT result = -1;
    std::thread sender([&] { result = inbox.Send(MSG{5, WM_USER, 3, 4, 0, {0, 0}}); });
    while (!inbox.HasMail()) std::this_thread::yield();
    if (program_ends) {
      inbox.Close();
    } else {
      inbox.WindowDestroyed(5);
    }
    sender.join();
    EXPECT_EQ(result, 0);
    bool posted = true;
    std::thread([&] { posted = inbox.Post(MSG{5, WM_USER, 0, 0, 0, {0, 0}}); }).join();
    EXPECT_FALSE(posted);
  }
}

TEST(Keyboard, VirtualKeysScanCodesAndLParams) {
  // SDL scancodes are the USB HID usage numbers; keycodes are what the layout gives.
  struct Case {
    int scancode, keycode;
    UINT vk;
    int scan;
    bool extended;
  };
  const Case cases[] = {
      {41, 27, 27, 0x01, false},          // Escape
      {4, 'a', 'A', 0x1E, false},         // A on a US layout
      {20, 'a', 'A', 0x10, false},        // A where AZERTY has it (US Q)
      {4, 0x444, 'A', 0x1E, false},       // no Latin letter there: by place
      {39, '0', '0', 0x0B, false},
      {40, 13, 13, 0x1C, false},          // Enter
      {88, 0x40000058, 13, 0x1C, true},   // keypad Enter
      {82, 0x40000052, 38, 0x48, true},   // Up
      {225, 0x400000E1, 16, 0x2A, false}, // left Shift: VK_SHIFT
      {228, 0x400000E4, 17, 0x1D, true},  // right Ctrl: VK_CONTROL, extended
      {89, 0x40000059, 0x61, 0x4F, false},// keypad 1
      {104, 0x40000068, 0x7C, 0x64, false},  // F13
      {51, ';', 0xBA, 0x27, false},       // VK_OEM_1
      {0, 0, 0, 0, false},                // no key
  };
  for (const Case& c : cases) {
    const VirtualKey k = VirtualKeyOf(c.scancode, c.keycode);
    EXPECT_EQ(k.vk, c.vk) << "scancode " << c.scancode;
    EXPECT_EQ(k.scan, c.scan) << "scancode " << c.scancode;
    EXPECT_EQ(k.extended, c.extended) << "scancode " << c.scancode;
  }
  const VirtualKey escape = VirtualKeyOf(41, 27);
  EXPECT_EQ(KeyLParam(escape, true, false), 0x00010001);
  EXPECT_EQ(KeyLParam(escape, true, true), 0x40010001);  // auto-repeat
  EXPECT_EQ(static_cast<std::uint32_t>(KeyLParam(escape, false, true)), 0xC0010001u);
  EXPECT_EQ(KeyLParam(VirtualKeyOf(82, 0x40000052), true, false), 0x01480001);
}

TEST(Keyboard, TypedTextInTheCodePage) {
  char out[8];
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xE6\x97\xA5\xFF";  // a, é, €, 日, broken
  const std::size_t n = AnsiFromUtf8(text, out, sizeof out);
  EXPECT_EQ(std::string(out, n), std::string("a\xE9\x80??"));
}

TEST(FrameModel, OuterRectangleAroundTheClientAreaAndBack) {
  // A window manager's frame: top 20, left and right 1, bottom 5.
  const FrameModel f = FrameModel::FromBorders(20, 1, 5);
  EXPECT_EQ(f.frame_x, 1);
  EXPECT_EQ(f.frame_y, 5);
  EXPECT_EQ(f.caption, 15);
  const RECT outer = f.OuterFromClient(321, 212, 640, 640);
  EXPECT_EQ(outer.left, 320);
  EXPECT_EQ(outer.top, 192);
  EXPECT_EQ(outer.right - outer.left, 640 + 2 * f.frame_x);
  EXPECT_EQ(outer.bottom - outer.top, 640 + 2 * f.frame_y + f.caption);
  EXPECT_EQ(f.ClientWidth(outer.right - outer.left), 640);
  EXPECT_EQ(f.ClientHeight(outer.bottom - outer.top), 640);
}

}  // namespace
