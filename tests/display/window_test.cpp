// The display window in a real X server: what a user sees and does, read back from and acted
// out through the server. The library holds one window per process in its globals, so every
// test runs in a process of its own (ctest runs each test case on its own); tests that read
// pixels or press keys get a private Xvfb, those where frames, minimising and closing matter
// one with a window manager (openbox).
#include <X11/keysym.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "display/display.hpp"
#include "platform/win32/gdi/gdi.hpp"
#include "platform/win32/user/user32.hpp"
#include "tests/support/x_screen.hpp"
#include "tests/support/xserver.hpp"

namespace {

using namespace std::chrono_literals;
using namespace display;
using testing_support::Image;
using testing_support::WaitUntil;
using testing_support::XScreen;
using testing_support::XServer;
using testing_support::XWindow;

// One drain as the programs run it: IsNextMsg until false; the messages it took.
std::vector<win32::MSG> Drain() {
  std::vector<win32::MSG> taken;
  while (IsNextMsg()) taken.push_back(_MS);
  return taken;
}

// Drains every 10 ms (the window system is read at most once a millisecond) until `done`.
bool DrainUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout = 3s) {
  return WaitUntil(
      [&] {
        Drain();
        return done();
      },
      timeout);
}

// Lets the window system's first events (mapping, exposure, framing) arrive and be handled.
void Settle() {
  const auto end = std::chrono::steady_clock::now() + 150ms;
  while (std::chrono::steady_clock::now() < end) {
    Drain();
    std::this_thread::sleep_for(5ms);
  }
}

Image BackBuffer() {
  win32::PixelSurface s{};
  win32::ext::GetMemorySurface(_PMAIN->DC, s);
  Image image{s.width, s.height, {}};
  for (int y = 0; y < s.height; ++y)
    for (int x = 0; x < s.width; ++x) image.pixels.push_back(s.Row(y)[x]);
  return image;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (_HW != 0) GTEST_SKIP() << "a window test needs a process of its own (as under ctest)";
  }

  // A private X server (with a window manager when asked) that the library will use.
  void StartServer(bool window_manager) {
    server_ = std::make_unique<XServer>(XServer::Options{.window_manager = window_manager});
    setenv("DISPLAY", server_->display().c_str(), 1);
    screen_ = std::make_unique<XScreen>(server_->display());
  }

  XWindow Open(u32 W, u32 H, u32 C) {
    CreateWin(W, H, C);
    const auto window = screen_->FindWindowByPid(getpid(), 5s);
    EXPECT_TRUE(window.has_value());
    return window.value_or(0);
  }

  std::unique_ptr<XServer> server_;
  std::unique_ptr<XScreen> screen_;
};

TEST_F(WindowTest, ClientAreaIsCentredAndShowsTheBackgroundUntilTheFirstFreshWin) {
  StartServer(false);
  EXPECT_EQ(GetPosX(), 0);  // no window yet
  EXPECT_EQ(GetPosY(), 0);
  const XWindow window = Open(640, 640, TEAL);
  const auto client = screen_->GeometryOf(window);
  EXPECT_EQ(client.width, 640);
  EXPECT_EQ(client.height, 640);
  EXPECT_EQ(_X, (1280 - 640) / 2);
  EXPECT_EQ(_Y, (1024 - 640) / 2);
  EXPECT_EQ(client.x, _X + GetBorderWidth());
  EXPECT_EQ(client.y, _Y + GetBorderHeight() + GetBorderTitle());
  EXPECT_EQ(_W, 640);
  EXPECT_EQ(_H, 640);
  EXPECT_EQ(_CFG, WHITE);
  ASSERT_EQ(_PMAIN->WIDTH, 640u);
  ASSERT_EQ(_PMAIN->HEIGHT, 640u);
  const Image back = BackBuffer();
  EXPECT_EQ(back.Count(testing_support::Rgb(0, 128, 128)), back.pixels.size());

  Settle();
  Clear(_PMAIN, RED);  // drawn, not yet presented
  const Image shown = screen_->Capture(window);
  EXPECT_EQ(shown.Count(testing_support::Rgb(0, 128, 128)), shown.pixels.size());
}

TEST_F(WindowTest, FreshWinShowsTheBackBufferExceptKeyColourPixels) {
  StartServer(false);
  const XWindow window = Open(320, 200, BLACK);
  Settle();
  Clear(_PMAIN, NAVY);
  Circle(160, 100, 40, GOLD);
  DrawTextXY("frame", 10, 10, WHITE);
  FreshWin();
  const Image first = BackBuffer();
  EXPECT_EQ(screen_->Capture(window).pixels, first.pixels);

  Clear(_PMAIN, CRIMSON);
  for (u32 y = 50; y < 60; ++y)
    for (u32 x = 150; x < 170; ++x) SetPixel(x, y, TRANSPARENT);  // the key colour 0x000100
  FreshWin();
  const Image shown = screen_->Capture(window);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 320; ++x) {
      const bool key = x >= 150 && x < 170 && y >= 50 && y < 60;
      const std::uint32_t want = key ? first.at(x, y) : testing_support::Rgb(220, 20, 60);
      ASSERT_EQ(shown.at(x, y), want) << x << ", " << y;
    }
}

TEST_F(WindowTest, KeysArriveAsKeyDownKeyUpAndCharacterMessages) {
  StartServer(false);
  Open(200, 100, BLACK);
  Settle();

  // Escape types no character: its key-down ends the drain, as the swarm program tests it.
  screen_->KeyDown(XK_Escape);
  screen_->Sync();
  std::vector<win32::MSG> drained;
  ASSERT_TRUE(WaitUntil([&] { return !(drained = Drain()).empty(); }, 3s));
  EXPECT_EQ(drained.back().message, 256u);
  EXPECT_TRUE(IsKey(27));
  EXPECT_EQ(GetKey(), 27u);
  EXPECT_EQ(GetMsg(256), (s64{27} << 32) | 0x00010001);
  EXPECT_TRUE(IsMsg({256, 257}));

  screen_->KeyUp(XK_Escape);
  screen_->Sync();
  ASSERT_TRUE(WaitUntil([&] { return !(drained = Drain()).empty(); }, 3s));
  EXPECT_EQ(drained.back().message, 257u);
  EXPECT_EQ(static_cast<std::uint32_t>(drained.back().lParam), 0xC0010001u);
  EXPECT_TRUE(IsMsg({256, 257}));
  EXPECT_FALSE(IsKey());

  // A letter's key-down is followed by its character, which the same drain takes.
  screen_->KeyDown(XK_a);
  screen_->Sync();
  ASSERT_TRUE(WaitUntil([&] { return !(drained = Drain()).empty(); }, 3s));
  ASSERT_EQ(drained.size(), 2u);
  EXPECT_EQ(drained[0].message, 256u);
  EXPECT_EQ(drained[0].wParam, 'A');
  EXPECT_EQ(drained[1].message, 258u);
  EXPECT_EQ(drained[1].wParam, 'a');
  EXPECT_FALSE(IsKey('A'));
  screen_->KeyUp(XK_a);
}

TEST_F(WindowTest, UserMessagesPostedAreSeenTwiceAndSentOnce) {
  setenv("DISPLAY", testing_support::TestDisplay().c_str(), 1);
  CreateWin(100, 100, BLACK);
  Settle();
  const win32::HWND hwnd = _HW;
  std::thread([hwnd] { win32::PostMessageA(hwnd, 1024, 7, 70); }).join();
  std::vector<win32::MSG> seen;
  ASSERT_TRUE(WaitUntil([&] {
    for (const win32::MSG& m : (seen = Drain()))
      if (m.message == 1024 && m.hwnd == 0) return true;
    return false;
  }, 3s));
  std::vector<win32::MSG> user;
  for (const win32::MSG& m : seen)
    if (m.message == 1024) user.push_back(m);
  ASSERT_EQ(user.size(), 2u);
  EXPECT_EQ(user[0].hwnd, hwnd);  // from the window's queue, dispatched into the store
  EXPECT_EQ(user[1].hwnd, 0u);    // from the store
  EXPECT_EQ(user[1].time, 0u);
  EXPECT_EQ(user[1].pt.x, 0);
  EXPECT_EQ(user[1].pt.y, 0);
  EXPECT_EQ(user[1].wParam, 7);
  EXPECT_EQ(user[1].lParam, 70);

  // Sent from another thread: delivered to the window procedure while a drain looks, then
  // taken once, from the store, by a later drain.
  std::atomic<bool> returned{false};
  std::thread sender([&] {
    win32::SendMessageA(hwnd, 1024, 9, 90);
    returned = true;
  });
  int seen_sent = 0;
  ASSERT_TRUE(WaitUntil([&] {
    for (const win32::MSG& m : Drain()) seen_sent += m.message == 1024 && m.wParam == 9;
    return returned.load() && seen_sent > 0;
  }, 3s));
  sender.join();
  for (const win32::MSG& m : Drain()) seen_sent += m.message == 1024 && m.wParam == 9;
  EXPECT_EQ(seen_sent, 1);
}

// Posts nobody takes stop at 10,000 waiting messages, as a Win32 queue's do, whichever
// thread posts them: a post beyond them returns FALSE, and taking them makes room again.
TEST_F(WindowTest, PostsStopAtTenThousandWaitingFromEveryThread) {
  setenv("DISPLAY", testing_support::TestDisplay().c_str(), 1);
  CreateWin(100, 100, BLACK);
  Settle();
  const win32::HWND hwnd = _HW;
  const auto post_from_another_thread = [hwnd](int times) {
    int accepted = 0;
    std::thread([&] {
      for (int i = 0; i < times; ++i) accepted += win32::PostMessageA(hwnd, 1024, 0, 0);
    }).join();
    return accepted;
  };
  int accepted = 0;
  for (int i = 0; i < 10050; ++i) accepted += win32::PostMessageA(hwnd, 1024, 0, 0);
  EXPECT_EQ(accepted, 10000);
  EXPECT_EQ(post_from_another_thread(10), 0);  // the same queue: full for every thread

  Drain();
  EXPECT_EQ(win32::PostMessageA(hwnd, 1024, 0, 0), win32::TRUE);
  EXPECT_EQ(post_from_another_thread(10000), 9999);  // the inbox counts what waits in the queue
}

class PointerTest : public WindowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PointerTest, ClientCoordinatesFromTheFrameMetricsAreExact) {
  const bool window_manager = GetParam();
  StartServer(window_manager);
  const XWindow window = Open(400, 300, BLACK);
  if (window_manager) {
    ASSERT_TRUE(DrainUntil([] { return GetBorderTitle() > 0; }));
  }
  Settle();
  const auto client = screen_->GeometryOf(window);
  const s32 frame_x = GetBorderWidth(), frame_y = GetBorderHeight(), caption = GetBorderTitle();
  EXPECT_EQ(client.x, GetPosX() + frame_x);
  EXPECT_EQ(client.y, GetPosY() + frame_y + caption);
  EXPECT_EQ(GetPosX(), _X);  // the frame lands where it was asked to
  EXPECT_EQ(GetPosY(), _Y);

  screen_->MovePointer(GetPosX() + 10, GetPosY() + 5);
  screen_->Sync();
  EXPECT_EQ(GetMouseWinX(), 10);
  EXPECT_EQ(GetMouseWinY(), 5);
  EXPECT_EQ(GetMousePosX(), 10 - frame_x);
  EXPECT_EQ(GetMousePosY(), 5 - frame_y - caption);

  screen_->MovePointer(client.x + 100, client.y + 50);
  screen_->Sync();
  EXPECT_EQ(GetMouseAbsX(), client.x + 100);
  EXPECT_EQ(GetMouseAbsY(), client.y + 50);
  EXPECT_EQ(GetMousePosX(), 100);
  EXPECT_EQ(GetMousePosY(), 50);

  // The same place in the messages: a move, then the left button down and up.
  std::vector<win32::MSG> taken;
  const win32::LPARAM at = win32::MAKELPARAM(100, 50);
  const auto take_until = [&](u32 code) {
    return WaitUntil(
        [&] {
          for (const win32::MSG& m : Drain()) taken.push_back(m);
          return !taken.empty() && taken.back().message == code && taken.back().lParam == at;
        },
        3s);
  };
  ASSERT_TRUE(take_until(win32::WM_MOUSEMOVE));  // (a move to (10, 5) may come first)
  screen_->ButtonDown(1);
  screen_->Sync();
  ASSERT_TRUE(take_until(win32::WM_LBUTTONDOWN));
  EXPECT_EQ(taken.back().wParam, win32::MK_LBUTTON);
  screen_->ButtonUp(1);
  screen_->Sync();
  ASSERT_TRUE(take_until(win32::WM_LBUTTONUP));
  EXPECT_EQ(taken.back().wParam, 0);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutWindowManager, PointerTest, ::testing::Bool());

int draws = 0;
void CountDraw() { ++draws; }

TEST_F(WindowTest, ResizeMinimiseAndRestoreRebuildTheBackBuffer) {
  StartServer(true);
  const XWindow window = Open(400, 300, BLACK);
  Settle();
  screen_->Resize(window, 300, 200);
  ASSERT_TRUE(DrainUntil([] { return _W == 300 && _H == 200; }));
  EXPECT_EQ(_PMAIN->WIDTH, 300u);
  EXPECT_EQ(_PMAIN->HEIGHT, 200u);
  EXPECT_EQ(_PMSCR->WIDTH, 300u);
  Clear(_PMAIN, ORANGE);
  FreshWin();  // into the surface fetched anew after the resize
  const Image shown = screen_->Capture(window);
  EXPECT_EQ(shown.width, 300);
  EXPECT_EQ(shown.Count(testing_support::Rgb(255, 165, 0)), shown.pixels.size());

  screen_->Iconify(window);
  ASSERT_TRUE(DrainUntil([] { return _W == 0 && _H == 0; }));
  EXPECT_EQ(_PMAIN->WIDTH, 0u);
  Clear();
  DrawTextXY("60", 0, 0, WHITE);
  FreshWin();  // nothing to show, nothing to fail

  // The window manager unmaps the window after it reports it minimised; a map request that
  // overtakes the unmapping would be lost.
  ASSERT_TRUE(WaitUntil([&] { return !screen_->WindowViewable(window); }, 2s));
  screen_->Restore(window);
  ASSERT_TRUE(DrainUntil([] { return _W == 300 && _H == 200; }));
  EXPECT_EQ(_PMAIN->WIDTH, 300u);
  EXPECT_TRUE(WaitUntil(  // frames as a program draws them: the restored window shows one
      [&] {
        Drain();
        Clear(_PMAIN, ORANGE);
        FreshWin();
        return screen_->Capture(window).at(150, 100) == testing_support::Rgb(255, 165, 0);
      },
      2s));
}

TEST_F(WindowTest, DrawHookRunsAfterEveryBuildAndOnEveryMove) {
  StartServer(true);
  _DRAW = CountDraw;
  const XWindow window = Open(400, 300, BLACK);
  EXPECT_GE(draws, 3);  // the three builds of CreateWin (and any move notification)
  ASSERT_TRUE(DrainUntil([] { return GetBorderTitle() > 0; }));
  Settle();
  const int before = draws;
  const s32 x = GetPosX();
  screen_->Move(window, 50, 60);
  ASSERT_TRUE(DrainUntil([&] { return GetPosX() != x; }));
  EXPECT_GT(draws, before);
  EXPECT_EQ(screen_->GeometryOf(window).x, GetPosX() + GetBorderWidth());
}

TEST_F(WindowTest, ClosingTheWindowLeavesTheProgramRunning) {
  StartServer(true);
  const XWindow window = Open(400, 300, BLACK);
  Settle();
  EXPECT_TRUE(_WINB);
  screen_->RequestClose(window);
  ASSERT_TRUE(DrainUntil([] { return !_WINB; }));
  EXPECT_TRUE(WaitUntil([&] { return !screen_->WindowExists(window); }, 2s));
  EXPECT_FALSE(IsNextMsg());
  EXPECT_EQ(GetPosX(), 0);
  EXPECT_EQ(GetPosY(), 0);
  WndProc(0, 1024, 5, 6);  // stored user messages still come first
  EXPECT_TRUE(IsNextMsg());
  EXPECT_EQ(_MS.wParam, 5);
  EXPECT_FALSE(IsNextMsg());
  Clear();
  Circle(10, 10, 5, WHITE);
  FreshWin();  // into a window that is gone: no effect
}

TEST_F(WindowTest, TheWindowHasNoTitleUntilSetWinTitleGivesItOneInUtf8) {
  StartServer(false);
  SetWinTitle("before any window");  // nothing to name: no effect
  const XWindow window = Open(200, 100, BLACK);
  EXPECT_EQ(screen_->TitleOf(window), "");
  SetWinTitle("Grüße € Ω");
  EXPECT_TRUE(WaitUntil([&] { return screen_->TitleOf(window) == "Grüße € Ω"; }, 2s))
      << screen_->TitleOf(window);
  SetWinTitle("\xFF");  // malformed: the replacement character
  EXPECT_TRUE(WaitUntil([&] { return screen_->TitleOf(window) == "\uFFFD"; }, 2s))
      << screen_->TitleOf(window);
}

TEST_F(WindowTest, AWindowNameGivenToCreateWindowExAIsWindows1252) {
  StartServer(false);
  Open(200, 100, BLACK);  // the library's window, which starts the window system
  win32::WNDCLASSA wc{};
  wc.lpfnWndProc = win32::DefWindowProcA;
  wc.lpszClassName = "NamedClass";
  ASSERT_NE(win32::RegisterClassA(&wc), 0);
  const win32::HWND named = win32::CreateWindowExA(
      0, "NamedClass", "Gr\xFC\xDF\x65 \x80 \x81", win32::WS_VISIBLE, 0, 0, 120, 80, 0, 0, 0, nullptr);
  ASSERT_NE(named, 0u);
  // 0x81 has no character in the code page.
  EXPECT_TRUE(screen_->FindWindowByTitle("Grüße € \uFFFD", 5s).has_value());
  EXPECT_EQ(win32::DestroyWindow(named), win32::TRUE);
}

// The program returns from main (exit) while another thread waits in SendMessageA for its
// window: the waiting sender is let go and the process ends, with no hang at the end. A
// guard thread ends a process that would hang with 99 instead.
[[noreturn]] void ExitWhileAThreadWaitsToSend() {
  std::thread([] {
    std::this_thread::sleep_for(20s);
    std::_Exit(99);
  }).detach();
  CreateWin(100, 100, BLACK);
  const win32::HWND hwnd = _HW;
  std::atomic<bool> sending{false};
  std::thread([&sending, hwnd] {
    sending = true;
    win32::SendMessageA(hwnd, 1024, 1, 2);  // nobody looks for messages any more
  }).detach();
  while (!sending) std::this_thread::yield();
  std::this_thread::sleep_for(100ms);
  std::exit(0);
}

TEST(WindowDeathTest, ProgramEndsWhileAThreadWaitsInSendMessage) {
  testing_support::TestDisplay();
  EXPECT_EXIT(ExitWhileAThreadWaitsToSend(), ::testing::ExitedWithCode(0), "");
}

TEST(WindowDeathTest, NoDisplayEndsTheProgramWithAMessageAndExitCode1) {
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        CreateWin(640, 640, 0);
      },
      ::testing::ExitedWithCode(1), "cannot open the window: no usable X11 or Wayland display");
}

TEST(WindowDeathTest, AWindowTheSystemRefusesIsReportedInItsOwnWordsWithExitCode1) {
  testing_support::TestDisplay();
  EXPECT_EXIT(CreateWin(70000, 70000, 0), ::testing::ExitedWithCode(1),
              "^Error: cannot open the window: the window system refused the window: Window is "
              "too large\\.\n$");
}

}  // namespace
