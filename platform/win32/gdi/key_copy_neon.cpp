/*
 * Instantiates CopyRowWithKey with 4 behind an ordinary, non-template function.
 */
#include "platform/win32/gdi/key_copy_body.hpp"

void win32::KeyCopyRowNeon(const std::uint32_t* s, std::uint32_t* d, std::int64_t n, std::uint32_t key) {
  CopyRowWithKey<4>(s, d, n, key);
}
