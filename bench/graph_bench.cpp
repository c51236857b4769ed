// The cost of one PutPixel into an open Graph window, against a plain store into an array of
// the same size. Run under an X server (make bench).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "graph/graph.hpp"

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;

// A walk over the surface that touches pixels in a scattered order, like orbits do.
template <typename Put>
void PlotScattered(benchmark::State& state, Put&& put) {
  std::uint32_t x = 1, y = 1;
  for (auto _ : state) {
    for (int i = 0; i < 1024; ++i) {
      x = (x + 97) % kWidth;
      y = (y + 61) % kHeight;
      put(static_cast<std::int16_t>(x), static_cast<std::int16_t>(y), static_cast<std::uint16_t>(i & 15));
    }
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}

void BM_PlainArrayStore(benchmark::State& state) {
  std::vector<std::uint32_t> pixels(kWidth * kHeight);
  PlotScattered(state, [&](std::int16_t x, std::int16_t y, std::uint16_t c) {
    pixels[static_cast<std::size_t>(y) * kWidth + x] = c;
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_PlainArrayStore);

void BM_PutPixel(benchmark::State& state) {
  std::int16_t driver = graph::kDriver256;
  std::int16_t mode = graph::kMode800x600;
  graph::InitGraph(driver, mode, "");
  if (graph::GraphResult() != graph::kGrOk) {
    state.SkipWithError("no graphics window (run under an X server)");
    return;
  }
  PlotScattered(state, [](std::int16_t x, std::int16_t y, std::uint16_t c) {
    graph::PutPixel(x, y, c);
    benchmark::ClobberMemory();
  });
  graph::CloseGraph();
}
BENCHMARK(BM_PutPixel);

}  // namespace

BENCHMARK_MAIN();
