// Primitives far off the surface cost what they touch: ellipses and circles whose centre or
// box lies up to a billion pixels away, next to the same shapes on the surface. Every case
// draws into a 640 x 480 back buffer.
//
//   far_ellipse     Ellipse(_PMAIN, -1000000000, 240, 1100000000, 100, 0, 2 pi, RED, BLUE):
//                   a flat ellipse whose right end covers the surface; its one radius runs
//                   from a centre a billion pixels to the left
//   far_circle      a one-colour disc of radius 1000000300 from the same centre
//   far_two_colour  the same disc with outline and fill of different colours (with a radius)
//   far_below       a one-colour disc of radius 999999800 whose centre lies a billion pixels
//                   below the surface
//   off_surface     a disc of radius 100000000 whose box lies wholly off the surface
//   far_sector      a thin sector of the far ellipse
//   near_*          the same kinds of call on the surface, for scale
#include <benchmark/benchmark.h>

#include "display/display.hpp"

namespace {

using namespace display;

void OnBackBuffer() {
  static const PBitmap buffer = CreateBMP(640, 480, BLACK);
  _PMAIN = buffer;
}

template <typename Draw>
void Run(benchmark::State& state, Draw draw) {
  OnBackBuffer();
  for (auto _ : state) {
    draw();
    benchmark::ClobberMemory();
  }
}

void BM_far_ellipse(benchmark::State& state) {
  Run(state, [] { Ellipse(_PMAIN, -1000000000, 240, 1100000000, 100, 0, TWO_PI, RED, BLUE); });
}
void BM_far_circle(benchmark::State& state) {
  Run(state, [] { Circle(-1000000000, 240, 1000000300, WHITE); });
}
void BM_far_two_colour(benchmark::State& state) {
  Run(state, [] {
    Ellipse(_PMAIN, -1000000000, 240, 1000000300, 1000000300, 0, TWO_PI, RED, BLUE);
  });
}
void BM_far_below(benchmark::State& state) {
  Run(state, [] { Circle(320, 1000000000, 999999800, WHITE); });
}
void BM_off_surface(benchmark::State& state) {
  Run(state, [] {
    Ellipse(_PMAIN, 2000000000, -2000000000, 100000000, 100000000, 0, TWO_PI, RED, BLUE);
  });
}
void BM_far_sector(benchmark::State& state) {
  Run(state, [] { Ellipse(_PMAIN, -1000000000, 240, 1100000000, 100, 0.01, -0.01, RED, BLUE); });
}
void BM_near_ellipse(benchmark::State& state) {
  Run(state, [] { Ellipse(_PMAIN, 320, 240, 300, 100, 0, TWO_PI, RED, BLUE); });
}
void BM_near_circle(benchmark::State& state) {
  Run(state, [] { Circle(320, 240, 10, WHITE); });
}
void BM_near_sector(benchmark::State& state) {
  Run(state, [] { Ellipse(_PMAIN, 320, 240, 300, 100, 0.01, -0.01, RED, BLUE); });
}

BENCHMARK(BM_far_ellipse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_far_circle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_far_two_colour)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_far_below)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_off_surface)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_far_sector)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_near_ellipse)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_near_circle)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_near_sector)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
