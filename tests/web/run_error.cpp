// run_error: a display program that opens its window, shows one frame, then makes the
// run-time error that GRAVITY_SEED names (the one setting a page hands a program):
//   200 a floating-point division by zero   201 a range check   203 memory exhausted
//   205 a floating-point overflow   207 an invalid operation (0/0, then compared)
//   215 an integer overflow   216 a write through a null pointer
// The floating-point errors trap where the CPU can; elsewhere the sticky flags are checked
// as the simulations check them (rt::CheckFpFlags), and in the browser, which has neither,
// 200 and 205 are not found (exit code 3) and 216 is not caught. Built for Linux, ARM64 and
// the browser, so a test can hold the reports side by side. 1000 plus one of these codes
// makes that error with an exit hook that makes error 201 inside its report, which ends the
// report at once with the first code. Any other seed ends it with exit code 3.
#include <cstdint>
#include <limits>

#include "display/display.hpp"
#include "program_support/random/seed.hpp"
#include "runtime/exit_hooks.hpp"
#include "runtime/program.hpp"

using namespace display;

int main() {
  rt::StartProgram();
  std::uint64_t error = rnd::ProgramSeed();
  if (error > 1000) {
    rt::AddExitHook([] { CreateBMP(2147483648u, 1, BLACK); });
    error -= 1000;
  }
  CreateWin(160, 120, NAVY);
  FreshWin();
  volatile double zero = 0.0;
  volatile double result = 0.0;
  switch (error) {
    case 200:
      result = 1.0 / zero;
      rt::CheckFpFlags();
      break;
    case 205:
      result = std::numeric_limits<double>::max() * (2.0 + zero);
      rt::CheckFpFlags();
      break;
    case 216: {
      volatile int* volatile nowhere = nullptr;
      *nowhere = 1;
      break;
    }
    case 201:
      CreateBMP(2147483648u, 1, BLACK);
      break;
    case 203:
      CreateBMP(100000, 100000, BLACK);
      break;
    case 207:
      result = Max(zero / zero, 1.0);
      break;
    case 215:
      Bar(CreateBMP(4, 4, BLACK), 2147483647, 0, 1, 1, WHITE);
      break;
  }
  (void)result;
  return 3;
}
