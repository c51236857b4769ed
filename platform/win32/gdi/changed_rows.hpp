// What changed in a bitmap since it was last copied into a window, so that the next copy
// reads, writes and presents only that. Internal to platform/win32 (both halves).
//
// A bitmap keeps, for each row, the span of columns that drawing wrote since the last copy
// into a window (ChangedRows). A window keeps a record of the last copy that filled it from
// a bitmap (PresentedCopy). When the next copy is the same one (same bitmap, rectangles and
// key) and nothing else wrote into the window or replaced its surface since, only the
// changed rows need copying: a key-colour or plain copy gives the same destination pixel
// when it is repeated over an unchanged source pixel. Anything else copies the whole
// rectangle, as a first copy does.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/win32/types.hpp"

namespace win32::detail {

// Every bitmap's changes and every window's record get a fresh number from one counter, so
// a record can never match a later bitmap in the same slot or at the same address.
inline std::uint64_t NextChangeEpoch() {
  static std::uint64_t epoch = 0;
  return ++epoch;
}

class ChangedRows {
 public:
  struct Span {
    std::int32_t left, right;  // columns [left, right); empty when left >= right
  };

  explicit ChangedRows(std::int32_t height) : rows_(static_cast<std::size_t>(height), kNone) {}

  // Rows [top, bottom) written in columns [left, right), already clipped to the bitmap.
  void Mark(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    if (left >= right || top >= bottom) return;
    for (std::int32_t y = top; y < bottom; ++y) Widen(rows_[static_cast<std::size_t>(y)], left, right);
    top_ = std::min(top_, top);
    bottom_ = std::max(bottom_, bottom);
  }

  // Calls f(y, left, right) for each changed row in [top, bottom), top to bottom.
  template <typename F>
  void ForEach(std::int32_t top, std::int32_t bottom, F&& f) const {
    for (std::int32_t y = std::max(top, top_), end = std::min(bottom, bottom_); y < end; ++y) {
      const Span& s = rows_[static_cast<std::size_t>(y)];
      if (s.left < s.right) f(y, s.left, s.right);
    }
  }

  // Forgets every change, and takes a new epoch: the changes from now on are since this.
  void Restart() {
    for (std::int32_t y = top_; y < bottom_; ++y) rows_[static_cast<std::size_t>(y)] = kNone;
    top_ = kNoRow;
    bottom_ = 0;
    epoch_ = NextChangeEpoch();
  }

  std::uint64_t epoch() const { return epoch_; }

 private:
  static constexpr Span kNone{INT32_MAX, 0};
  static constexpr std::int32_t kNoRow = INT32_MAX;
  static void Widen(Span& s, std::int32_t left, std::int32_t right) {
    s.left = std::min(s.left, left);
    s.right = std::max(s.right, right);
  }

  std::vector<Span> rows_;
  std::int32_t top_ = kNoRow, bottom_ = 0;  // every changed row is in [top_, bottom_)
  std::uint64_t epoch_ = NextChangeEpoch();
};

// The last copy from a bitmap that wrote a window's client surface, as clipped; `epoch`
// is the bitmap's epoch right after it. A zero epoch is no record.
struct PresentedCopy {
  std::uint64_t epoch;
  HBITMAP source;
  std::int32_t xd, yd, xs, ys, width, height;
  std::uint32_t key;  // the key pixel, or kNoKey for a plain copy
  const std::uint32_t* surface;  // the window's pixels the copy wrote, and their shape
  std::int32_t surface_width, surface_height, surface_stride;

  static constexpr std::uint32_t kNoKey = 0xFFFFFFFFu;

  bool SameCopy(const PresentedCopy& o) const {
    return epoch == o.epoch && source == o.source && xd == o.xd && yd == o.yd && xs == o.xs &&
           ys == o.ys && width == o.width && height == o.height && key == o.key &&
           surface == o.surface && surface_width == o.surface_width &&
           surface_height == o.surface_height && surface_stride == o.surface_stride;
  }
};

}  // namespace win32::detail
