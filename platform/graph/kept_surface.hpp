// The kept surface: the Graph window's pixels as the program plotted them, shared between
// the program's thread (writes) and the window thread (reads, to present).
//
// The program's thread writes one pixel with one relaxed atomic store and then marks the
// surface changed with a release store; nothing else, so plotting costs what a store costs.
// (The compiler's __atomic builtins on the plain array: every C++ library this builds with
// has them, not every one has std::atomic_ref.)
// The window thread clears the mark with an acquire exchange and copies the pixels with
// relaxed atomic loads into the window's own buffer. Every access to a pixel is atomic, so
// the copy races with nothing in C++ terms; a pixel plotted during the copy shows in this
// frame or the next, since its mark comes after it.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace graph {

struct KeptSurface {
  int width = 0;
  int height = 0;
  std::unique_ptr<std::uint32_t[]> pixels;  // 0x00RRGGBB, row after row
  std::atomic<bool> changed{false};
  // Why the program's thread must stop plotting, if at all (0: plot on), in one byte that
  // each plot looks at: kClosedByUser once the user closed the window (plots are dropped
  // from then on); kHidden while the window cannot be seen (the browser's hidden page), for
  // which the program's thread rests until it is shown again.
  static constexpr std::uint8_t kClosedByUser = 1;
  static constexpr std::uint8_t kHidden = 2;
  std::atomic<std::uint8_t> halt{0};

  // Sizes it, all black, before the window shows it (the program's thread waits meanwhile).
  void Resize(int new_width, int new_height) {
    width = new_width;
    height = new_height;
    pixels = std::make_unique<std::uint32_t[]>(static_cast<std::size_t>(width) * height);
  }

  // Program's thread; x and y inside the surface.
  void Plot(int x, int y, std::uint32_t rgb) {
    std::uint32_t& pixel = pixels[static_cast<std::size_t>(y) * width + x];
    __atomic_store_n(&pixel, rgb, __ATOMIC_RELAXED);
    changed.store(true, std::memory_order_release);
  }

  // Window thread: true when something was plotted since the last call.
  bool TakeChanged() { return changed.exchange(false, std::memory_order_acquire); }

  // Window thread: copies the top-left `columns` x `rows` pixels into `to`, `to_stride`
  // pixels from one row to the next.
  void CopyTo(std::uint32_t* to, std::ptrdiff_t to_stride, int columns, int rows) const {
    for (int y = 0; y < rows; ++y) {
      std::uint32_t* from = &pixels[static_cast<std::size_t>(y) * width];
      std::uint32_t* row = to + y * to_stride;
      for (int x = 0; x < columns; ++x)
        row[x] = __atomic_load_n(&from[x], __ATOMIC_RELAXED);
    }
  }
};

}  // namespace graph
