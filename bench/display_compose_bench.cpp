// One frame of the swarm program composed in the back buffer, next to a plain fill of the
// same 640 x 640 buffer. The target: frame <= 2 x fill.
//
//   Clear of 640 x 640 (a new brush), 256 Circle calls of radius 10 (each deletes and makes
//   a pen and a brush, as Part 1.2 says), one DrawTextXY of a three-digit number.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>

#include "display/display.hpp"
#include "platform/win32/gdi.hpp"

namespace {

using namespace display;

struct Scene {
  std::array<s32, 256> x{}, y{};
  Scene() {
    _PMAIN = CreateBMP(640, 640, BLACK);
    SetFont();
    std::uint32_t state = 12345;  // a fixed spread of bodies over the window
    for (int i = 0; i < 256; ++i) {
      state = state * 1664525u + 1013904223u;
      x[i] = static_cast<s32>((state >> 8) % 640);
      state = state * 1664525u + 1013904223u;
      y[i] = static_cast<s32>((state >> 8) % 640);
    }
    DrawTextXY("0123456789", 0, 0, 0xFFFFFF);  // glyphs cached, as after the first frame
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_PlainFill640(benchmark::State& state) {
  TheScene();
  win32::PixelSurface s{};
  win32::ext::GetMemorySurface(_PMAIN->DC, s);
  std::uint32_t value = 0;
  for (auto _ : state) {
    std::fill(s.pixels, s.pixels + static_cast<std::ptrdiff_t>(s.width) * s.height, value);
    benchmark::ClobberMemory();
    value ^= 1;
  }
}
BENCHMARK(BM_PlainFill640);

void BM_SwarmFrame640(benchmark::State& state) {
  Scene& scene = TheScene();
  u32 fps = 100;
  for (auto _ : state) {
    Clear();
    for (int i = 0; i < 256; ++i) Circle(scene.x[i], scene.y[i], 10, WHITE);
    DrawTextXY(I2S(fps), 0, 0, 0xFFFFFF);
    benchmark::ClobberMemory();
    fps = fps == 999 ? 100 : fps + 1;
  }
}
BENCHMARK(BM_SwarmFrame640);

// The parts of a frame, to see where its time goes.
void BM_256Circles(benchmark::State& state) {
  Scene& scene = TheScene();
  for (auto _ : state) {
    for (int i = 0; i < 256; ++i) Circle(scene.x[i], scene.y[i], 10, WHITE);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_256Circles);

void BM_DrawText3Digits(benchmark::State& state) {
  TheScene();
  for (auto _ : state) {
    DrawTextXY(I2S(123), 0, 0, 0xFFFFFF);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_DrawText3Digits);

}  // namespace

BENCHMARK_MAIN();
