// The user-message store and the message queries, without a window: the window procedure's
// store step is called directly and _MS is set by hand.
#include <gtest/gtest.h>

#include <cstdint>

#include "display/display.hpp"

namespace {

using namespace display;
using ::testing::ExitedWithCode;

win32::MSG Message(u32 code, s32 wparam, s32 lparam) {
  return win32::MSG{0, code, wparam, lparam, 0, {0, 0}};
}

TEST(EventStore, NothingPendingAtStart) {
  EXPECT_FALSE(IsNextMsg());
  EXPECT_EQ(_MS.message, 0u);
  EXPECT_FALSE(IsKey());
  EXPECT_EQ(GetKey(), 0u);
}

TEST(EventStore, StoredMessagesComeOutInOrderWithoutWindowTimeOrPoint) {
  WndProc(0, 1024, 7, -8);
  WndProc(0, 1024, 9, 10);
  ASSERT_TRUE(IsNextMsg());
  EXPECT_EQ(_MS.message, 1024u);
  EXPECT_EQ(_MS.wParam, 7);
  EXPECT_EQ(_MS.lParam, -8);
  EXPECT_EQ(_MS.hwnd, 0u);
  EXPECT_EQ(_MS.time, 0u);
  EXPECT_EQ(_MS.pt.x, 0);
  EXPECT_EQ(_MS.pt.y, 0);
  ASSERT_TRUE(CustomMsg());
  EXPECT_EQ(_MS.wParam, 9);
  EXPECT_FALSE(CustomMsg());
  EXPECT_EQ(_MS.wParam, 9);  // unchanged when there is nothing
}

TEST(EventStore, A65537thMessageWrapsAndOverwritesTheOldestUnread) {
  const u32 read_from = _MSI;
  for (s32 i = 0; i < 65536; ++i) WndProc(0, 1024, i, 0);
  EXPECT_EQ(_MSUSRI, read_from);  // a full turn: back where it started (1 in a fresh store)
  WndProc(0, 1024, -1, 0);        // overwrites the oldest unread slot
  ASSERT_TRUE(CustomMsg());
  EXPECT_EQ(_MS.wParam, -1);
  ASSERT_TRUE(CustomMsg());
  EXPECT_EQ(_MS.wParam, 1);
}

TEST(MessageQueries, PackParametersIntoSixtyFourBits) {
  struct Case {
    s32 wparam, lparam;
    s64 packed;
  };
  const Case cases[] = {
      {27, 0x00010001, (s64{27} << 32) + 0x00010001},  // Escape's key-down
      {1, -1, 0xFFFFFFFF},                            // a negative LPARAM borrows
      {-1, 5, -4294967296LL + 5},
      {2147483647, 2147483647, 9223372034707292159LL},
  };
  for (const Case& c : cases) {
    _MS = Message(256, c.wparam, c.lparam);
    EXPECT_EQ(GetMsg(256), c.packed) << c.wparam << ", " << c.lparam;
    EXPECT_EQ(GetMsg({257, 256}), c.packed);
    EXPECT_EQ(GetMsg(257), 0);
  }
}

TEST(MessageQueries, KeysAndCodeLists) {
  _MS = Message(256, 27, 0x00010001);
  EXPECT_TRUE(IsKey());
  EXPECT_TRUE(IsKey(27));
  EXPECT_FALSE(IsKey(65));
  EXPECT_EQ(GetKey(), 27u);
  EXPECT_TRUE(IsMsg({256, 257}));
  _MS = Message(257, 27, static_cast<s32>(0xC0010001u));
  EXPECT_TRUE(IsMsg({256, 257}));
  EXPECT_FALSE(IsMsg({256, 258}));
  EXPECT_FALSE(IsKey());
  EXPECT_EQ(GetKey(), 0u);
  const u32 codes[] = {1, 2, 257};
  EXPECT_TRUE(IsMsg(std::span<const u32>(codes)));
}

TEST(MessageQueriesDeathTest, EmptyListIs201AndTheOneOverflowIs215) {
  EXPECT_EXIT(IsMsg({}), ExitedWithCode(201), "Runtime error 201 at \\$");
  EXPECT_EXIT(
      {
        _MS = Message(256, -2147483647 - 1, -1);
        GetMsg(256);
      },
      ExitedWithCode(215), "Runtime error 215 at \\$");
}

}  // namespace
