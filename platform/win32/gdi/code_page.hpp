// The 8-bit code page of the platform's "A" functions: Windows-1252, which is Latin-1 with
// 27 extra characters in 0x80..0x9F. Internal to platform/win32 (text drawing and keyboard
// text).
#pragma once

#include <cstdint>

namespace win32::detail {

// Windows-1252 bytes 0x80..0x9F as Unicode (0 where the code page has no character).
inline constexpr std::uint16_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The Unicode code point of a code-page byte (bytes without a character map to 0).
constexpr std::uint32_t UnicodeFromAnsi(std::uint8_t code) {
  if (code >= 0x80 && code <= 0x9F) return kCp1252High[code - 0x80];
  return code;
}

// The code-page byte of a code point, or '?' when the code page has no such character (as
// Win32 converts text for an "A" window).
constexpr std::uint8_t AnsiFromUnicode(std::uint32_t code_point) {
  if (code_point < 0x80 || (code_point >= 0xA0 && code_point <= 0xFF))
    return static_cast<std::uint8_t>(code_point);
  for (std::uint8_t i = 0; i < 32; ++i)
    if (kCp1252High[i] != 0 && kCp1252High[i] == code_point)
      return static_cast<std::uint8_t>(0x80 + i);
  return '?';
}

}  // namespace win32::detail
