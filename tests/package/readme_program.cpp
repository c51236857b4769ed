// The README's example program, with the cross-thread calls the README names: built (not
// run) against the installed display library with pkg-config, so that nothing it calls is
// missing from the package.
#include <thread>

#include "display/display.hpp"
#include "platform/win32/user/user32.hpp"
#include "runtime/program.hpp"

using namespace display;

int main() {
  rt::StartProgram();
  CreateWin(640, 480, NAVY);
  std::thread poster([] {
    win32::PostMessageA(_HW, win32::WM_USER, 1, 0);
    win32::SendMessageA(_HW, win32::WM_USER, 2, 0);
  });
  bool done = false;
  while (!done && _WINB) {
    while (IsNextMsg()) done = done || IsKey(K_ESC);
    Clear();
    Circle(320, 240, 50, GOLD);
    DrawTextXY(I2S(GetFPS()) + " fps", 0, 0, WHITE);
    FreshWin();
  }
  poster.join();
}
