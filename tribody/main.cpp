// tribody: three bodies orbit one another; every step plots them and their centre of mass
// into a Graph window, so the orbits build up as trails. After the last step it waits for
// Enter, closes the window and ends.
#include <cstdint>
#include <iostream>
#include <string>

#include "graph/graph.hpp"
#include "runtime/program.hpp"
#include "tribody/screen.hpp"
#include "tribody/simulation.hpp"

namespace {

void Plot(double X, double Y, std::int16_t COLOR) {
  tribody::Display(X, Y, COLOR, graph::PutPixel);
}

}  // namespace

int main() {
  rt::StartProgram();
  tribody::Init();
  std::int16_t GD = 0;
  std::int16_t GM = 0;
  graph::InitGraph(GD, GM, "");
  for (std::int32_t I = 1; I <= tribody::kSteps; ++I) tribody::Step(Plot);
  std::string line;
  std::getline(std::cin, line);
  graph::CloseGraph();
  return 0;
}
