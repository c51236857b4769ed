// Test main: floating-point traps on, as in every program, so that a test fails (with a
// run-time error) where the library would trap in a program.
#include <gtest/gtest.h>

#include "runtime/program.hpp"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::FLAGS_gtest_death_test_style = "threadsafe";
  rt::StartProgram();
  return RUN_ALL_TESTS();
}
