// xshot OUT.png [TITLE|pid:N]: saves the window with that title (or of that process), or the
// whole screen, of $DISPLAY as a PNG file.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/png_file.hpp"
#include "tests/support/x_screen.hpp"

int main(int argc, char** argv) {
  using namespace testing_support;
  if (argc < 2) {
    std::fputs("usage: xshot OUT.png [TITLE|pid:N]\n", stderr);
    return 2;
  }
  const char* display = std::getenv("DISPLAY");
  XScreen screen(display != nullptr ? display : "");
  Image image;
  if (argc < 3) {
    image = screen.CaptureScreen();
  } else {
    const std::string which = argv[2];
    const auto timeout = std::chrono::seconds(5);
    auto window = which.rfind("pid:", 0) == 0
                      ? screen.FindWindowByPid(std::stoi(which.substr(4)), timeout)
                      : screen.FindWindowByTitle(which, timeout);
    if (!window) {
      std::fprintf(stderr, "xshot: no window %s\n", which.c_str());
      return 1;
    }
    image = screen.Capture(*window);
  }
  return WritePng(argv[1], image) ? 0 : 1;
}
