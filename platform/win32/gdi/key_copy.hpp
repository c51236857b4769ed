// The key-colour copy of one row, the inner loop of GdiTransparentBlt between equal sizes:
// every source pixel's colour (its top byte cleared) is copied unless it equals the key, in
// which case the destination pixel stays. A row without any key pixel (and with clear top
// bytes, as drawing leaves them) is copied whole without reading the destination, which
// matters when the destination is a window surface the X server has just read on another
// core.
//
// One form per instruction set, each in a file compiled for that set only, and the plain
// twin they are compared with.
#pragma once

#include <cstdint>
#include <span>

#include "platform/simd/kernel_table.hpp"

namespace win32 {

using KeyCopyRow = void(const std::uint32_t* source, std::uint32_t* destination, std::int64_t n,
                        std::uint32_t key);

SIMD_X86_FORM KeyCopyRow KeyCopyRowSse2;    // 4 pixels per register
SIMD_WEB_FORM KeyCopyRow KeyCopyRowSimd128;  // 4 pixels per register, in the browser
SIMD_NEON_FORM KeyCopyRow KeyCopyRowNeon;  // 4 pixels per register, on ARM64
SIMD_X86_FORM KeyCopyRow KeyCopyRowAvx2;    // 8
SIMD_X86_FORM KeyCopyRow KeyCopyRowAvx512;  // 16
KeyCopyRow KeyCopyRowPlain;   // one by one

// The forms this CPU runs, widest first.
std::span<const simd::KernelForm<KeyCopyRow>> SupportedKeyCopyForms();

// The form CopyRowWithKey takes, planned at the first call on that call's row; later calls
// return that choice.
const simd::Choice<KeyCopyRow>& KeyCopyChoice(const std::uint32_t* source,
                                              const std::uint32_t* destination, std::int64_t n,
                                              std::uint32_t key);

// The planned form.
void CopyRowWithKey(const std::uint32_t* source, std::uint32_t* destination, std::int64_t n,
                    std::uint32_t key);

}  // namespace win32
