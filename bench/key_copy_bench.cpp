// The key-colour copy of a 640 x 640 frame between memory surfaces, through
// GdiTransparentBlt (what the display library's present does), and each form of the row
// copy against its plain twin, on rows with key pixels and on plain rows.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/win32/gdi/gdi.hpp"
#include "platform/win32/gdi/key_copy.hpp"

namespace {

constexpr int kSide = 640;
constexpr std::uint32_t kKey = 0x000100;

// A frame of the swarm's kind: black with white discs, the key colour in every tenth pixel
// when `with_key`.
std::vector<std::uint32_t> Frame(bool with_key) {
  std::vector<std::uint32_t> pixels(kSide * kSide);
  for (int i = 0; i < kSide * kSide; ++i)
    pixels[static_cast<std::size_t>(i)] = with_key && i % 10 == 0 ? kKey : (i / 7) % 3 == 0 ? 0xFFFFFF : 0;
  return pixels;
}

// Arg 0: plain twin; k > 0: form k - 1 of SupportedKeyCopyForms. Arg 1: rows with key pixels.
void BM_KeyCopyFrame(benchmark::State& state) {
  const auto forms = win32::SupportedKeyCopyForms();
  const auto k = static_cast<std::size_t>(state.range(0));
  if (k > forms.size()) return state.SkipWithError("this CPU lacks that form");
  win32::KeyCopyRow* copy = k == 0 ? win32::KeyCopyRowPlain : forms[k - 1].function;
  const std::vector<std::uint32_t> source = Frame(state.range(1) != 0);
  std::vector<std::uint32_t> destination(source.size(), 0x123456);
  for (auto _ : state) {
    for (int y = 0; y < kSide; ++y)
      copy(source.data() + y * kSide, destination.data() + y * kSide, kSide, kKey);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * kSide * kSide * 4);
  state.SetLabel(std::string(k == 0 ? "plain" : forms[k - 1].name) +
                 (state.range(1) != 0 ? ", key pixels" : ", plain rows"));
}
BENCHMARK(BM_KeyCopyFrame)->ArgsProduct({{0, 1, 2, 3}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The whole present-sized copy through GdiTransparentBlt, memory to memory: the same call
// in any version of the tree, so figures from before and after a change compare directly.
void BM_TransparentBltFrame(benchmark::State& state) {
  using namespace win32;
  const std::vector<std::uint32_t> frame = Frame(state.range(0) != 0);
  HDC dc[2];
  HBITMAP bitmap[2];
  for (int i = 0; i < 2; ++i) {
    dc[i] = CreateCompatibleDC(0);
    bitmap[i] = CreateCompatibleBitmap(0, kSide, kSide);
    SelectObject(dc[i], bitmap[i]);
  }
  PixelSurface source{};
  ext::GetMemorySurface(dc[0], source);
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) source.Row(y)[x] = frame[static_cast<std::size_t>(y * kSide + x)];
  for (auto _ : state) {
    GdiTransparentBlt(dc[1], 0, 0, kSide, kSide, dc[0], 0, 0, kSide, kSide, kKey);
    benchmark::ClobberMemory();
  }
  for (int i = 0; i < 2; ++i) {
    DeleteDC(dc[i]);
    DeleteObject(bitmap[i]);
  }
  state.SetBytesProcessed(state.iterations() * kSide * kSide * 4);
  state.SetLabel(state.range(0) != 0 ? "key pixels" : "plain rows");
}
BENCHMARK(BM_TransparentBltFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
