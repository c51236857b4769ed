// tribody's whole run with plotting removed: the same 100,000,000 steps, then the same wait
// for a line. The reference for timing the real program as a whole process. Built twice:
// tribody_noplot with the plain loop over the bodies, tribody_noplot_lanes with the SIMD step
// the program uses.
#include <cstdint>
#include <iostream>
#include <string>

#include "runtime/program.hpp"
#include "tribody/run_kernels.hpp"
#include "tribody/simulation.hpp"

int main() {
  rt::StartProgram();
  tribody::Init();
  NOPLOT_RUN(tribody::kSteps, nullptr);
  volatile double keep = tribody::CentreOfMass().X;
  (void)keep;
  std::string line;
  std::getline(std::cin, line);
  return 0;
}
