// tribody's whole run with plotting removed: the same 100,000,000 steps, then the same wait
// for a line. The reference for timing the real program as a whole process. Built twice:
// tribody_noplot with the plain loop over the bodies, tribody_noplot_lanes with the SIMD step
// the program uses.
#include <cstdint>
#include <iostream>
#include <string>

#include "runtime/program.hpp"
#include "tribody/simulation.hpp"

int main() {
  rt::StartProgram();
  tribody::Init();
  for (std::int32_t I = 1; I <= tribody::kSteps; ++I) NOPLOT_ADVANCE();
  volatile double keep = tribody::CentreOfMass().X;
  (void)keep;
  std::string line;
  std::getline(std::cin, line);
  return 0;
}
