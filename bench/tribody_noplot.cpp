// tribody's whole run with plotting removed and the plain scalar accelerations: the same
// 100,000,000 steps, then the same wait for a line. The reference for timing the real
// program as a whole process.
#include <cstdint>
#include <iostream>
#include <string>

#include "runtime/program.hpp"
#include "tribody/simulation.hpp"

int main() {
  rt::StartProgram();
  tribody::Init();
  for (std::int32_t I = 1; I <= tribody::kSteps; ++I) tribody::AdvancePlain();
  volatile double keep = tribody::CentreOfMass().X;
  (void)keep;
  std::string line;
  std::getline(std::cin, line);
  return 0;
}
