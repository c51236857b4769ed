// One frame of the swarm program composed in the back buffer, next to a plain fill of the
// same 640 x 640 buffer: composing a frame should cost at most twice the fill.
//
//   Clear of 640 x 640 (a new brush), 256 Circle calls of radius 10 (each deletes and makes
//   a pen and a brush, as the library does), one DrawTextXY of a three-digit number.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cwchar>

#include "display/display.hpp"
#include "platform/win32/gdi/gdi.hpp"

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

// Two plain fills of the back buffer's pixels: the loop the compiler makes of std::fill
// (-O2: one 4-byte store per pixel) and the C library's vectorised wide-character fill. The
// target is measured against the faster of the two.
void BM_PlainFill640_StdFill(benchmark::State& state) {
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
BENCHMARK(BM_PlainFill640_StdFill);

void BM_PlainFill640_Wmemset(benchmark::State& state) {
  TheScene();
  win32::PixelSurface s{};
  win32::ext::GetMemorySurface(_PMAIN->DC, s);
  std::uint32_t value = 0;
  for (auto _ : state) {
    std::wmemset(reinterpret_cast<wchar_t*>(s.pixels), static_cast<wchar_t>(value),
                 static_cast<std::size_t>(s.width) * s.height);
    benchmark::ClobberMemory();
    value ^= 1;
  }
}
BENCHMARK(BM_PlainFill640_Wmemset);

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

// Side by side: each iteration times one frame and one fill of each kind, back to back, so
// that a busy machine slows all three alike. Counters: the frame's time over each fill's.
void BM_FrameOverFill_SideBySide(benchmark::State& state) {
  Scene& scene = TheScene();
  win32::PixelSurface s{};
  win32::ext::GetMemorySurface(_PMAIN->DC, s);
  const std::ptrdiff_t n = static_cast<std::ptrdiff_t>(s.width) * s.height;
  using Clock = std::chrono::steady_clock;
  Clock::duration frame{}, std_fill{}, wide_fill{};
  u32 fps = 100;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    Clear();
    for (int i = 0; i < 256; ++i) Circle(scene.x[i], scene.y[i], 10, WHITE);
    DrawTextXY(I2S(fps), 0, 0, 0xFFFFFF);
    benchmark::ClobberMemory();
    const auto t1 = Clock::now();
    std::fill(s.pixels, s.pixels + n, fps);
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    std::wmemset(reinterpret_cast<wchar_t*>(s.pixels), static_cast<wchar_t>(fps),
                 static_cast<std::size_t>(n));
    benchmark::ClobberMemory();
    const auto t3 = Clock::now();
    win32::ext::GetMemorySurface(_PMAIN->DC, s);  // the library learns that all of it changed
    frame += t1 - t0, std_fill += t2 - t1, wide_fill += t3 - t2;
    fps = fps == 999 ? 100 : fps + 1;
  }
  const auto us = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() / static_cast<double>(state.iterations());
  };
  state.counters["frame_us"] = us(frame);
  state.counters["stdfill_us"] = us(std_fill);
  state.counters["wmemset_us"] = us(wide_fill);
  state.counters["frame/stdfill"] = us(frame) / us(std_fill);
  state.counters["frame/wmemset"] = us(frame) / us(wide_fill);
}
BENCHMARK(BM_FrameOverFill_SideBySide);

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
