// A one-file program of a user's own on the installed Graph library, built with the flags
// pkg-config gives, once as is and once with -Ofast. It plots a band whose columns go
// through the library's rounding: 100.5, 101.5, ... 299.5, halves to even, light the even
// columns 100 to 300 only. Enter ends it.
#include <cstdint>
#include <iostream>
#include <string>

#include "graph/graph.hpp"
#include "runtime/checks.hpp"
#include "runtime/program.hpp"

int main() {
  rt::StartProgram();
  std::int16_t driver = graph::kDriver256;
  std::int16_t mode = graph::kMode800x600;
  graph::InitGraph(driver, mode, "");
  for (int i = 0; i < 200; ++i) {
    const auto x = rt::RoundTo<std::int16_t>(100.5 + i);
    for (std::int16_t y = 100; y < 110; ++y) graph::PutPixel(x, y, 14);
  }
  std::string line;
  std::getline(std::cin, line);
  graph::CloseGraph();
}
