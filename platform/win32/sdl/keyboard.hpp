// SDL's keys and typed text as Win32 reports them. Internal to platform/win32 (windowing half
// over SDL; key_input.hpp has what every backend shares).
//
//   VirtualKeyOf  an SDL key (scancode: the key's place; keycode: what the layout puts
//                 there) as its Win32 virtual-key code, set-1 scan code and extended flag.
//                 Letters and digits follow the layout (an AZERTY 'A' key gives VK 'A'),
//                 falling back to the key's place when the layout has no Latin letter or
//                 digit there; every other key goes by its place (US names for the OEM
//                 punctuation keys). Shift, Ctrl and Alt give VK_SHIFT, VK_CONTROL and
//                 VK_MENU, left or right; keypad keys give VK_NUMPAD0.. and the keypad
//                 operators whatever the NumLock state. vk 0: Win32 has no code for the key.
//   AnsiFromUtf8  typed UTF-8 text as Windows-1252 bytes ('?' for characters the code page
//                 lacks, and for malformed UTF-8).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/win32/user/key_input.hpp"

namespace win32::detail {

VirtualKey VirtualKeyOf(std::int32_t sdl_scancode, std::int32_t sdl_keycode);
std::size_t AnsiFromUtf8(std::string_view utf8, char* out, std::size_t capacity);

}  // namespace win32::detail
