// UTF-8 and UTF-16 as the platform's "W" functions and their callers use them. Internal to
// platform/win32 and the display library.
//
// Malformed input is not an error: each byte of UTF-8 that does not start a well-formed
// sequence, and each unpaired UTF-16 surrogate, stands for U+FFFD, the replacement
// character.
#pragma once

#include <string>
#include <string_view>

namespace win32::detail {

inline constexpr char32_t kReplacementCharacter = 0xFFFD;

std::u16string Utf16FromUtf8(std::string_view utf8);
std::string Utf8FromUtf16(std::u16string_view utf16);
std::u32string CodePointsOfUtf16(std::u16string_view utf16);
// Text of the "A" functions (Windows-1252) in UTF-8; bytes without a character become U+FFFD.
std::string Utf8FromAnsi(std::string_view ansi);

}  // namespace win32::detail
