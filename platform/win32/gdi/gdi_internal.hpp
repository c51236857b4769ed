// Shared internals of the drawing half: the pixels a context draws into for one call.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cwchar>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/win32/gdi/handles.hpp"
#include "platform/win32/gdi/surface.hpp"
#include "platform/win32/user/window_backend.hpp"

namespace win32::detail {

// For the length of one drawing call: the context and its pixels. A memory context draws
// into its bitmap, and what it writes is marked in the bitmap's changed rows; a window
// context into the client area the backend locks (and the destructor unlocks it with the
// written rectangles: that presents); a screen context, or a window that cannot be locked,
// has an empty surface and draws nothing.
class Target {
 public:
  explicit Target(HDC hdc);
  ~Target();
  Target(const Target&) = delete;
  Target& operator=(const Target&) = delete;

  bool valid() const { return dc_ != nullptr; }
  DcData& dc() const { return dc_->dc; }
  const PixelSurface& surface() const { return surface_; }

  // Records a written rectangle (already clipped to the surface).
  void Changed(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    if (left >= right || top >= bottom) return;
    if (changes_ != nullptr) changes_->Mark(left, top, right, bottom);
    if (!locked_) return;
    if (changed_.left >= changed_.right) {
      changed_ = RECT{left, top, right, bottom};
    } else {
      changed_.left = std::min(changed_.left, left);
      changed_.top = std::min(changed_.top, top);
      changed_.right = std::max(changed_.right, right);
      changed_.bottom = std::max(changed_.bottom, bottom);
    }
  }

  // A memory context's bitmap, its handle and changed rows (null when the bitmap keeps
  // none: empty, or a build that presents whole frames).
  HBITMAP bitmap() const { return bitmap_; }
  ChangedRows* changes() const { return changes_; }

  // A window context: the record of the last copy into its surface (null for other kinds).
  PresentedCopy* presented() const { return presented_; }
  // The call is a copy that keeps the window's record itself: what it wrote is `bands`
  // (valid until the end of the call), presented as they are, and the record is not
  // forgotten for it.
  void PresentBands(std::span<const RECT> bands) {
    bands_ = bands;
    keeps_record_ = true;
  }

 private:
  Object* dc_ = nullptr;
  PixelSurface surface_{};
  bool locked_ = false;
  bool keeps_record_ = false;
  HWND hwnd_ = 0;
  RECT changed_{0, 0, 0, 0};
  HBITMAP bitmap_ = 0;
  ChangedRows* changes_ = nullptr;
  PresentedCopy* presented_ = nullptr;
  std::span<const RECT> bands_;
};

// The rasterizer's work, summed over the process: rows and pixels it visited. Lets tests
// bound what a call costs by what it touches, without a clock (ext::RasterSteps).
inline std::uint64_t raster_steps = 0;
inline void CountRasterSteps(std::int64_t n) { raster_steps += static_cast<std::uint64_t>(n); }

// The pixel value a pen or brush draws with, or false for a null or stale one.
bool PenPixel(HPEN pen, std::uint32_t& pixel);
bool BrushPixel(HBRUSH brush, std::uint32_t& pixel);

// Fills n pixels from p: 16-byte stores (SSE2, which every x86-64 has) for short runs, the C
// library's wide-character fill (AVX where the CPU has it) for long ones.
inline void FillPixels(std::uint32_t* p, std::ptrdiff_t n, std::uint32_t pixel) {
  if (n >= 64) {
    std::wmemset(reinterpret_cast<wchar_t*>(p), static_cast<wchar_t>(pixel),
                 static_cast<std::size_t>(n));
    return;
  }
#if defined(__SSE2__)
  if (n >= 4) {
    // 16-byte stores, the last one overlapping its neighbour: no scalar tail.
    const __m128i v = _mm_set1_epi32(static_cast<int>(pixel));
    for (std::ptrdiff_t i = 0; i + 4 < n; i += 4)
      _mm_storeu_si128(reinterpret_cast<__m128i*>(p + i), v);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(p + n - 4), v);
    return;
  }
#endif
  for (std::ptrdiff_t i = 0; i < n; ++i) p[i] = pixel;
}

// Fills [x0, x1) of row y; no clipping.
inline void FillSpan(const PixelSurface& s, std::int32_t y, std::int32_t x0, std::int32_t x1,
                     std::uint32_t pixel) {
  FillPixels(s.Row(y) + x0, x1 - x0, pixel);
}

}  // namespace win32::detail
