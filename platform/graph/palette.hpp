// The 16-colour VGA palette: 6-bit DAC levels times four, as 0x00RRGGBB.
#pragma once

#include <array>
#include <cstdint>

namespace graph {

constexpr std::uint32_t Rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return (r << 16) | (g << 8) | b;
}

inline constexpr std::array<std::uint32_t, 16> kVgaPalette = {
    Rgb(0, 0, 0),       Rgb(0, 0, 168),     Rgb(0, 168, 0),     Rgb(0, 168, 168),
    Rgb(168, 0, 0),     Rgb(168, 0, 168),   Rgb(168, 84, 0),    Rgb(168, 168, 168),
    Rgb(84, 84, 84),    Rgb(84, 84, 252),   Rgb(84, 252, 84),   Rgb(84, 252, 252),
    Rgb(252, 84, 84),   Rgb(252, 84, 252),  Rgb(252, 252, 84),  Rgb(252, 252, 252),
};

}  // namespace graph
