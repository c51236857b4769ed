// The frame the platform reports around a window (GetSystemMetrics SM_CXFRAME, SM_CYFRAME,
// SM_CYCAPTION) and the outer rectangle built from it. Internal to platform/win32.
//
// Win32 describes a frame as two equal side borders, two equal top and bottom borders and a
// caption above the client area. A window manager's frame (its _NET_FRAME_EXTENTS: left,
// right, top, bottom) maps onto that as frame_x = left, frame_y = bottom and caption = top
// - bottom, so that the client's offset inside the outer rectangle (frame_x, frame_y +
// caption) is exactly the window manager's (left, top). The outer rectangle is always derived
// from the client rectangle with these values, never read separately, so that client
// coordinates computed back from it are exact.
#pragma once

#include <cstdint>

#include "platform/win32/types.hpp"

namespace win32::detail {

struct FrameModel {
  std::int32_t frame_x = 0;
  std::int32_t frame_y = 0;
  std::int32_t caption = 0;

  static FrameModel FromBorders(std::int32_t top, std::int32_t left, std::int32_t bottom) {
    return FrameModel{left, bottom, top - bottom};
  }

  // Top-left corner of the client area inside the outer rectangle.
  std::int32_t ClientLeft() const { return frame_x; }
  std::int32_t ClientTop() const { return frame_y + caption; }

  RECT OuterFromClient(std::int32_t x, std::int32_t y, std::int32_t width,
                       std::int32_t height) const {
    return RECT{x - ClientLeft(), y - ClientTop(), x + width + frame_x,
                y + height + frame_y};
  }
  std::int32_t ClientWidth(std::int32_t outer_width) const { return outer_width - 2 * frame_x; }
  std::int32_t ClientHeight(std::int32_t outer_height) const {
    return outer_height - 2 * frame_y - caption;
  }
};

}  // namespace win32::detail
