// The main of the unit tests: floating-point traps on, as in every program, so that a test
// fails (with a run-time error) where a program would trap. Death tests fork a fresh copy of
// the test binary (threadsafe style), as some code under test keeps threads of its own; a
// --gtest_death_test_style on the command line still wins (fast, under qemu-user, which cannot
// execute the test binary again without the kernel's binfmt_misc).
#include <gtest/gtest.h>

#include "runtime/program.hpp"

int main(int argc, char** argv) {
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  ::testing::InitGoogleTest(&argc, argv);
  rt::StartProgram();
  return RUN_ALL_TESTS();
}
