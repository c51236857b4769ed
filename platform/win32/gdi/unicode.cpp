/*
 * Converts text between UTF-8, UTF-16, ANSI bytes and code points. Conversions go through single
 * code points: a decoding step produces them, and AppendUtf16 or AppendUtf8 encodes them again.
 * Malformed input becomes U+FFFD and decoding carries on, so callers get a string and no error
 * result.
 */
#include "platform/win32/gdi/unicode.hpp"

#include <cstdint>

#include "platform/win32/gdi/code_page.hpp"

namespace win32::detail {
namespace {

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The code point of the well-formed sequence at utf8[i] and its length, or U+FFFD and 1.
char32_t DecodeUtf8(std::string_view utf8, std::size_t i, std::size_t& length) {
  const auto lead = static_cast<unsigned char>(utf8[i]);
  // Length stays 1 on each failing return, so the caller resumes at the next byte: a truncated E2
  // 82 gives two replacement characters.
  length = 1;
  if (lead < 0x80) return lead;
  std::size_t need;
  char32_t code, least;
  // C0 and C1 could only begin overlong forms, so they fall through to the replacement, as do
  // stray continuation bytes.
  if (lead >= 0xC2 && lead <= 0xDF) {
    need = 1, code = lead & 0x1Fu, least = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    need = 2, code = lead & 0x0Fu, least = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    need = 3, code = lead & 0x07u, least = 0x10000;
  } else {
    return kReplacementCharacter;
  }
  // Checked before the loop, which reads up to utf8[i + need].
  if (utf8.size() - i <= need) return kReplacementCharacter;
  for (std::size_t k = 1; k <= need; ++k) {
    const auto byte = static_cast<unsigned char>(utf8[i + k]);
    if (!IsContinuation(byte)) return kReplacementCharacter;
    // Each byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
    code = (code << 6) | (byte & 0x3Fu);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not characters.
  if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
    return kReplacementCharacter;
  length = need + 1;
  return code;
}

void AppendUtf16(std::u16string& out, char32_t code) {
  if (code < 0x10000) {
    out += static_cast<char16_t>(code);
  } else {
    // U+1F600 leaves 0xF600, whose upper and lower ten bits give D83D and DE00.
    code -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (code >> 10));
    out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
  }
}

// Does not check its range: the code must be at most 0x10FFFF.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::u16string Utf16FromUtf8(std::string_view utf8) {
  std::u16string out;
  // Enough for any input, since no sequence yields more units than it has bytes.
  out.reserve(utf8.size());
  // DecodeUtf8 sets `length` in the body, before the increment uses it; it is at least 1, so the
  // loop ends.
  for (std::size_t i = 0, length = 0; i < utf8.size(); i += length)
    AppendUtf16(out, DecodeUtf8(utf8, i, length));
  return out;
}

std::u32string CodePointsOfUtf16(std::u16string_view utf16) {
  std::u32string out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size(); ++i) {
    const char16_t unit = utf16[i];
    const bool high = unit >= 0xD800 && unit <= 0xDBFF;
    if (high && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
      out += static_cast<char32_t>(0x10000 + ((unit - 0xD800) << 10) + (utf16[i + 1] - 0xDC00));
      // The low surrogate is already used and must not be read again as a lone one.
      ++i;
    } else if (unit >= 0xD800 && unit <= 0xDFFF) {
      out += kReplacementCharacter;
    } else {
      out += unit;
    }
  }
  return out;
}

std::string Utf8FromUtf16(std::u16string_view utf16) {
  std::string out;
  for (const char32_t code : CodePointsOfUtf16(utf16)) AppendUtf8(out, code);
  return out;
}

std::string Utf8FromAnsi(std::string_view ansi) {
  std::string out;
  for (const char c : ansi) {
    const char32_t code = UnicodeFromAnsi(static_cast<std::uint8_t>(c));
    // A 0 for a nonzero byte is treated as no mapping; a real NUL stays NUL.
    AppendUtf8(out, code == 0 && c != '\0' ? kReplacementCharacter : code);
  }
  return out;
}

}  // namespace win32::detail
