// Presenting a frame and draining an empty queue, in a real window (run under Xvfb: make
// bench does).
//
//   FreshWin640                 the library's present of a whole 640 x 640 back buffer: a
//                               key-colour copy into the window surface, then SDL's update
//                               (each time as after an expose; a frame that changed little
//                               presents only its changed rows, see program_frames_bench)
//   SdlUpdate640                SDL's own update of the same window surface from a buffer
//                               already in its format: a plain copy row by row (what
//                               SDL_BlitSurface does between equal formats), then
//                               SDL_UpdateWindowSurfaceRects (the backend's unlock is that
//                               one call)
//   FreshWinOverSdlUpdate       both, back to back in every iteration; the counter
//                               "fresh/sdl" is the ratio (target: at most 1.3)
//   EmptyDrain                  one IsNextMsg with nothing pending (target: under 1 us)
//   EmptyDrainReadingX          the same when it is due to read the window system (at most
//                               once a millisecond)
//
// SDL presents through shared-memory XImages unless told otherwise; to measure its
// accelerated texture path instead, run with SDL_FRAMEBUFFER_ACCELERATION=1 in the
// environment (it overrides the platform's choice).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "display/display.hpp"
#include "platform/win32/gdi/gdi.hpp"
#include "platform/win32/user/window_backend.hpp"

namespace {

using namespace display;
using Clock = std::chrono::steady_clock;

void Drain() {
  while (IsNextMsg()) {
  }
}

// The window, once, with a frame of the swarm program's kind in the back buffer.
void OpenWindow() {
  static const bool opened = [] {
    CreateWin(640, 640, 0);
    for (int i = 0; i < 20; ++i) {
      Drain();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Clear();
    for (s32 i = 0; i < 256; ++i) Circle(20 + (i % 16) * 38, 20 + (i / 16) * 38, 10, WHITE);
    DrawTextXY("60", 0, 0, WHITE);
    return true;
  }();
  (void)opened;
}

void SdlUpdate() {
  win32::PixelSurface back{}, client{};
  win32::ext::GetMemorySurface(_PMAIN->DC, back);
  win32::WindowBackend* backend = win32::CurrentWindowBackend();
  if (!backend->LockClientSurface(_HW, client)) return;
  for (int y = 0; y < back.height; ++y)
    std::copy(back.Row(y), back.Row(y) + back.width, client.Row(y));
  backend->UnlockClientSurface(_HW, win32::RECT{0, 0, back.width, back.height});
}

void BM_FreshWin640(benchmark::State& state) {
  OpenWindow();
  for (auto _ : state) {
    win32::WindowContentsLost(_HW);
    FreshWin();
  }
}
BENCHMARK(BM_FreshWin640)->Unit(benchmark::kMicrosecond);

void BM_SdlUpdate640(benchmark::State& state) {
  OpenWindow();
  for (auto _ : state) SdlUpdate();
}
BENCHMARK(BM_SdlUpdate640)->Unit(benchmark::kMicrosecond);

void BM_FreshWinOverSdlUpdate_SideBySide(benchmark::State& state) {
  OpenWindow();
  Clock::duration fresh{}, sdl{};
  bool fresh_first = true;  // alternated: whichever follows the other's present pays alike
  for (auto _ : state) {
    const auto t0 = Clock::now();
    fresh_first ? FreshWin() : SdlUpdate();
    const auto t1 = Clock::now();
    fresh_first ? SdlUpdate() : FreshWin();
    const auto t2 = Clock::now();
    fresh += fresh_first ? t1 - t0 : t2 - t1;
    sdl += fresh_first ? t2 - t1 : t1 - t0;
    fresh_first = !fresh_first;
  }
  const auto us = [&](Clock::duration d) {
    return std::chrono::duration<double, std::micro>(d).count() /
           static_cast<double>(state.iterations());
  };
  state.counters["fresh_us"] = us(fresh);
  state.counters["sdl_us"] = us(sdl);
  state.counters["fresh/sdl"] = us(fresh) / us(sdl);
}
BENCHMARK(BM_FreshWinOverSdlUpdate_SideBySide)->Unit(benchmark::kMicrosecond);

void BM_EmptyDrain(benchmark::State& state) {
  OpenWindow();
  Drain();
  for (auto _ : state) benchmark::DoNotOptimize(IsNextMsg());
}
BENCHMARK(BM_EmptyDrain);

void BM_EmptyDrainReadingX(benchmark::State& state) {
  OpenWindow();
  for (auto _ : state) {
    std::this_thread::sleep_for(std::chrono::microseconds(1100));  // the next read is due
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(IsNextMsg());
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - t0).count());
  }
}
BENCHMARK(BM_EmptyDrainReadingX)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
