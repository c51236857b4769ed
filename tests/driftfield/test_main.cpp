// Floating-point traps on, as in every program: a spurious 0/0 or overflow ends the test run.
#include <gtest/gtest.h>

#include "runtime/program.hpp"

int main(int argc, char** argv) {
  rt::StartProgram();
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
