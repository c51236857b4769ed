// run_error: a display program that opens its window, shows one frame, then makes the
// run-time error that GRAVITY_SEED names (the one setting a page hands a program):
//   201 a range check   203 memory exhausted   207 an invalid operation (NaN)
//   215 an integer overflow
// Built for Linux and the browser, so a test can hold the two reports side by side. Any
// other seed ends it with exit code 3.
#include <cstdint>
#include <limits>

#include "display/display.hpp"
#include "program_support/random/seed.hpp"
#include "runtime/program.hpp"

using namespace display;

int main() {
  rt::StartProgram();
  const std::uint64_t error = rnd::ProgramSeed();
  CreateWin(160, 120, NAVY);
  FreshWin();
  switch (error) {
    case 201:
      CreateBMP(2147483648u, 1, BLACK);
      break;
    case 203:
      CreateBMP(100000, 100000, BLACK);
      break;
    case 207: {
      volatile double larger = Max(std::numeric_limits<double>::quiet_NaN(), 1.0);
      (void)larger;
      break;
    }
    case 215:
      Bar(CreateBMP(4, 4, BLACK), 2147483647, 0, 1, 1, WHITE);
      break;
  }
  return 3;
}
