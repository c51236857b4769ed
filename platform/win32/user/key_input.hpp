// A key as Win32 reports it in a key message, whatever the window system. Internal to
// platform/win32 (windowing half).
//
//   VirtualKey  the key's virtual-key code, set-1 scan code and extended flag.
//   KeyLParam   repeat count 1, scan code in bits 16-23, bit 24 extended, bit 30 when the
//               key was already down (auto-repeat, or any key-up), bit 31 on key-up.
#pragma once

#include <cstdint>

#include "platform/win32/types.hpp"

namespace win32::detail {

struct VirtualKey {
  UINT vk = 0;
  std::uint8_t scan = 0;
  bool extended = false;
};

inline LPARAM KeyLParam(const VirtualKey& key, bool down, bool was_down) {
  std::uint32_t lp = 1u | (static_cast<std::uint32_t>(key.scan) << 16);
  if (key.extended) lp |= 1u << 24;
  if (was_down || !down) lp |= 1u << 30;
  if (!down) lp |= 1u << 31;
  return static_cast<LPARAM>(lp);
}

}  // namespace win32::detail
