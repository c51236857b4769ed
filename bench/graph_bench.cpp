// The cost of one PutPixel into an open Graph window, against a plain store into an array of
// the same size; and the window thread's copy of the kept surface into the window surface,
// with atomic loads (what it does) against SDL's blit of the same pixels (what a present
// cost before every pixel was read atomically). Run under an X server (make bench).
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "graph/graph.hpp"
#include "platform/graph/kept_surface.hpp"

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

// A kept surface of `state.range(0)` x `state.range(1)` with some pixels lit, and a window-
// sized target in the window surface's format.
struct PresentFixture {
  explicit PresentFixture(const benchmark::State& state)
      : width(static_cast<int>(state.range(0))), height(static_cast<int>(state.range(1))) {
    kept.Resize(width, height);
    for (int i = 0; i < width * height; i += 7) kept.Plot(i % width, i / width, 0xA8A800u);
    target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  }
  ~PresentFixture() { SDL_FreeSurface(target); }
  int width, height;
  graph::KeptSurface kept;
  SDL_Surface* target = nullptr;
};

void BM_PresentCopyAtomicLoads(benchmark::State& state) {
  PresentFixture f(state);
  for (auto _ : state) {
    f.kept.CopyTo(static_cast<std::uint32_t*>(f.target->pixels), f.target->pitch / 4, f.width,
                  f.height);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * f.width * f.height * 4);
}
BENCHMARK(BM_PresentCopyAtomicLoads)->Args({800, 600})->Args({1280, 1024});

void BM_PresentCopySdlBlit(benchmark::State& state) {
  PresentFixture f(state);
  SDL_Surface* view = SDL_CreateRGBSurfaceWithFormatFrom(
      f.kept.pixels.get(), f.width, f.height, 32, f.width * 4, SDL_PIXELFORMAT_RGB888);
  for (auto _ : state) {
    SDL_BlitSurface(view, nullptr, f.target, nullptr);
    benchmark::ClobberMemory();
  }
  SDL_FreeSurface(view);
  state.SetBytesProcessed(state.iterations() * f.width * f.height * 4);
}
BENCHMARK(BM_PresentCopySdlBlit)->Args({800, 600})->Args({1280, 1024});

}  // namespace

BENCHMARK_MAIN();
