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

// For each row of a bitmap, the span of columns written since the last Clear.
class RowSpans {
 public:
  explicit RowSpans(std::int32_t height) : rows_(static_cast<std::size_t>(height), kNone) {}

  // Rows [top, bottom) written in columns [left, right), already clipped to the bitmap.
  void Mark(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    if (left >= right || top >= bottom) return;
    for (std::int32_t y = top; y < bottom; ++y) {
      Span& s = rows_[static_cast<std::size_t>(y)];
      s.left = std::min(s.left, left);
      s.right = std::max(s.right, right);
    }
    top_ = std::min(top_, top);
    bottom_ = std::max(bottom_, bottom);
  }

  // Calls f(y, left, right) for each written row in [top, bottom), top to bottom.
  template <typename F>
  void ForEach(std::int32_t top, std::int32_t bottom, F&& f) const {
    for (std::int32_t y = std::max(top, top_), end = std::min(bottom, bottom_); y < end; ++y) {
      const Span& s = rows_[static_cast<std::size_t>(y)];
      if (s.left < s.right) f(y, s.left, s.right);
    }
  }

  void Clear() {
    for (std::int32_t y = top_; y < bottom_; ++y) rows_[static_cast<std::size_t>(y)] = kNone;
    top_ = kNoRow;
    bottom_ = 0;
  }

 private:
  struct Span {
    std::int32_t left, right;  // columns [left, right); none when left >= right
  };
  static constexpr Span kNone{INT32_MAX, 0};
  static constexpr std::int32_t kNoRow = INT32_MAX;

  std::vector<Span> rows_;
  std::int32_t top_ = kNoRow, bottom_ = 0;  // every written row is in [top_, bottom_)
};

// A bitmap's changes: since its last copy into a window (what the next one copies), and
// since it was last filled whole with one value (what a fill with that value again needs to
// overwrite: a frame cleared every time costs what was drawn on it, not its size).
class ChangedRows {
 public:
  explicit ChangedRows(std::int32_t height) : since_copy_(height), since_fill_(height) {}

  void Mark(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
    since_copy_.Mark(left, top, right, bottom);
    since_fill_.Mark(left, top, right, bottom);
  }

  // The rows changed since the last copy into a window.
  template <typename F>
  void ForEach(std::int32_t top, std::int32_t bottom, F&& f) const {
    since_copy_.ForEach(top, bottom, f);
  }
  // A copy into a window took them in: the changes from now on are since that copy, under
  // a new epoch.
  void Restart() {
    since_copy_.Clear();
    epoch_ = NextChangeEpoch();
  }
  std::uint64_t epoch() const { return epoch_; }

  // Whether every pixel but those in WrittenSinceFill() has this value, the last whole fill's.
  bool FilledWith(std::uint32_t pixel) const { return filled_ && fill_pixel_ == pixel; }
  const RowSpans& WrittenSinceFill() const { return since_fill_; }
  // The bitmap was filled whole with `pixel`.
  void Filled(std::uint32_t pixel) {
    since_fill_.Clear();
    filled_ = true;
    fill_pixel_ = pixel;
  }
  // Marks a change seen only by the next copy (a fill overwriting what was drawn).
  void MarkForCopy(std::int32_t left, std::int32_t y, std::int32_t right) {
    since_copy_.Mark(left, y, right, y + 1);
  }

 private:
  RowSpans since_copy_;
  RowSpans since_fill_;
  bool filled_ = false;
  std::uint32_t fill_pixel_ = 0;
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
