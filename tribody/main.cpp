// tribody: three bodies orbit one another; every step plots them and their centre of mass
// into a Graph window, so the orbits build up as trails. After the last step it waits for
// Enter, closes the window and ends.
#include <cstdint>

#include "graph/graph.hpp"
#include "platform/simd/settings.hpp"
#include "runtime/console.hpp"
#include "runtime/program.hpp"
#include "tribody/run_kernels.hpp"
#include "tribody/simulation.hpp"

int main() {
  rt::StartProgram();
  simd::CheckSettings();  // a bad GRAVITY_SIMD or GRAVITY_THREADS ends it here
  tribody::Init();
  std::int16_t GD = 0;
  std::int16_t GM = 0;
  graph::InitGraph(GD, GM, "");
  tribody::Run(tribody::kSteps, graph::PutPixel);
  rt::ReadLine();
  graph::CloseGraph();
  return 0;
}
