// Fixed arrays with an index range of their own (say -10..10) whose every access is
// range-checked: an index outside lo..hi stops the program with run-time error 201.
#pragma once

#include <array>
#include <cstddef>

#include "runtime/checks.hpp"
#include "runtime/export.hpp"

namespace rt {

template <typename T, std::ptrdiff_t Lo, std::ptrdiff_t Hi>
class CheckedArray {
  static_assert(Lo <= Hi);

 public:
  static constexpr std::ptrdiff_t kLow = Lo;
  static constexpr std::ptrdiff_t kHigh = Hi;
  static constexpr std::size_t kSize = static_cast<std::size_t>(Hi - Lo + 1);

  constexpr T& operator[](std::ptrdiff_t i) { return items_[CheckIndex(i, Lo, Hi)]; }
  constexpr const T& operator[](std::ptrdiff_t i) const { return items_[CheckIndex(i, Lo, Hi)]; }

  // Unchecked access to the storage, element kLow first, for whole-array passes.
  constexpr T* data() { return items_.data(); }
  constexpr const T* data() const { return items_.data(); }

 private:
  std::array<T, kSize> items_{};
};

}  // namespace rt
