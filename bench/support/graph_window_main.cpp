/*
 * Opens the Graph window at the first request and closes it once the benchmarks have run.
 */
#include <benchmark/benchmark.h>

#include "bench/support/graph_window.hpp"
#include "graph/graph.hpp"

namespace bench {
namespace {
bool window_open = false;
}  // namespace

bool GraphWindowOpen(std::int16_t driver, std::int16_t mode) {
  // The static's initializer runs once, so later calls ignore their arguments and repeat the first
  // result, even false.
  static const bool open = [&] {
    graph::InitGraph(driver, mode, "");
    return window_open = graph::GraphResult() == graph::kGrOk;
  }();
  return open;
}

}  // namespace bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  if (bench::window_open) graph::CloseGraph();
  return 0;
}
