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

}  // namespace win32::detail
