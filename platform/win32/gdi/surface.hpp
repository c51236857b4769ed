// A pixel surface: what every drawing context draws into.
//
// Pixels are 32 bits, 0x00RRGGBB (the layout of a 32-bit Windows DIB and of SDL's
// SDL_PIXELFORMAT_XRGB8888), row after row, `stride` pixels from one row to the next. A
// COLORREF (0x00BBGGRR) becomes a pixel by swapping red and blue, and back the same way, so
// every colour keeps its exact value and a key-colour comparison is an exact comparison.
// The top byte of a pixel is always written as 0 by the drawing operations.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32/types.hpp"

namespace win32 {

struct PixelSurface {
  std::uint32_t* pixels = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t stride = 0;  // in pixels

  std::uint32_t* Row(std::int32_t y) const {
    return pixels + static_cast<std::ptrdiff_t>(y) * stride;
  }
  bool Empty() const { return pixels == nullptr || width <= 0 || height <= 0; }
};

constexpr std::uint32_t PixelFromColor(COLORREF c) {
  return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}

constexpr COLORREF ColorFromPixel(std::uint32_t p) {
  return ((p & 0xFFu) << 16) | (p & 0xFF00u) | ((p >> 16) & 0xFFu);
}

}  // namespace win32
