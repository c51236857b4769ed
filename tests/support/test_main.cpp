// The main of the unit tests: floating-point traps on, as in every program, so that a test
// fails (with a run-time error) where a program would trap. Death tests fork a fresh copy of
// the test binary (threadsafe style), as some code under test keeps threads of its own.
#include <gtest/gtest.h>

#include "runtime/program.hpp"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  rt::StartProgram();
  return RUN_ALL_TESTS();
}
