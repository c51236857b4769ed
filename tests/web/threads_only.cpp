// threads_only: a display program of the browser tests' site that needs a second thread, so it
// is built with threads only: its page has no form without them, and where threads are lacking
// the page must say so instead of running it. Its second thread fills the window's back buffer
// with a band; main waits for it, shows the frame and ends with exit code 0.
#include <thread>

#include "display/display.hpp"
#include "runtime/program.hpp"

using namespace display;

int main() {
  rt::StartProgram();
  CreateWin(160, 120, NAVY);
  std::thread painter([] { Bar(_PMAIN, 0, 40, 160, 40, YELLOW); });
  painter.join();
  FreshWin();
  return 0;
}
