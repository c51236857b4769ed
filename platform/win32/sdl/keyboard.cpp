/*
 * Names a key in two steps: tables and a switch give its code and scan code by place, then
 * VirtualKeyOf replaces the code alone when the layout puts a Latin letter or digit there. Typed
 * text takes a separate path, decoded one code point at a time and written as single bytes.
 * Nothing is kept between calls, so modifiers and NumLock have no effect on the result.
 */
#include "platform/win32/sdl/keyboard.hpp"

#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include "platform/win32/gdi/code_page.hpp"

namespace win32::detail {
namespace {

constexpr VirtualKey Key(UINT vk, std::uint8_t scan) { return VirtualKey{vk, scan, false}; }
// The flag tells apart keys that share a scan code: Home and keypad 7 are both 0x47, and only Home
// is extended.
constexpr VirtualKey Extended(UINT vk, std::uint8_t scan) { return VirtualKey{vk, scan, true}; }

// Set-1 scan codes of the letters A..Z and of the digits 1..9, 0 (in SDL's order).
constexpr std::uint8_t kLetterScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                          0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                          0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
// Indexed by the digit itself. The codes run along the keypad's rows, 7 8 9 from 0x47, 4 5 6 from
// 0x4B and 1 2 3 from 0x4F, so they cannot be computed from the digit by one offset.
constexpr std::uint8_t kKeypadDigitScan[10] = {0x52, 0x4F, 0x50, 0x51, 0x4B,
                                               0x4C, 0x4D, 0x47, 0x48, 0x49};
// F24 breaks the run: 0x76 follows 0x6E.
constexpr std::uint8_t kF13ToF24Scan[12] = {0x64, 0x65, 0x66, 0x67, 0x68, 0x69,
                                            0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x76};

// The key at an SDL scancode, by its place on a US keyboard.
VirtualKey KeyAtPlace(std::int32_t sc) {
  // The range tests rely on SDL numbering these keys consecutively; C, at offset 2, gives 'C' and
  // 0x2E.
  if (sc >= SDL_SCANCODE_A && sc <= SDL_SCANCODE_Z)
    return Key(static_cast<UINT>('A' + (sc - SDL_SCANCODE_A)), kLetterScan[sc - SDL_SCANCODE_A]);
  // SDL puts 0 after 9, so 0 has its own case below; 9 gives scan code 0x0A and 0 the next one,
  // 0x0B.
  if (sc >= SDL_SCANCODE_1 && sc <= SDL_SCANCODE_9)
    return Key(static_cast<UINT>('1' + (sc - SDL_SCANCODE_1)),
               static_cast<std::uint8_t>(0x02 + (sc - SDL_SCANCODE_1)));
  // Stops at F10 (0x79, scan code 0x44) because the scan codes of F11 and F12 do not follow on.
  if (sc >= SDL_SCANCODE_F1 && sc <= SDL_SCANCODE_F10)
    return Key(static_cast<UINT>(0x70 + (sc - SDL_SCANCODE_F1)),
               static_cast<std::uint8_t>(0x3B + (sc - SDL_SCANCODE_F1)));
  if (sc >= SDL_SCANCODE_F13 && sc <= SDL_SCANCODE_F24)
    return Key(static_cast<UINT>(0x7C + (sc - SDL_SCANCODE_F13)), kF13ToF24Scan[sc - SDL_SCANCODE_F13]);
  // Keypad 5 is offset 4: code 0x65, and table entry 5, which is 0x4C.
  if (sc >= SDL_SCANCODE_KP_1 && sc <= SDL_SCANCODE_KP_9)
    return Key(static_cast<UINT>(0x61 + (sc - SDL_SCANCODE_KP_1)),
               kKeypadDigitScan[1 + (sc - SDL_SCANCODE_KP_1)]);
  switch (sc) {
    case SDL_SCANCODE_0: return Key('0', 0x0B);
    case SDL_SCANCODE_RETURN: return Key(0x0D, 0x1C);
    case SDL_SCANCODE_ESCAPE: return Key(0x1B, 0x01);
    case SDL_SCANCODE_BACKSPACE: return Key(0x08, 0x0E);
    case SDL_SCANCODE_TAB: return Key(0x09, 0x0F);
    case SDL_SCANCODE_SPACE: return Key(0x20, 0x39);
    case SDL_SCANCODE_MINUS: return Key(0xBD, 0x0C);         // VK_OEM_MINUS
    case SDL_SCANCODE_EQUALS: return Key(0xBB, 0x0D);        // VK_OEM_PLUS
    case SDL_SCANCODE_LEFTBRACKET: return Key(0xDB, 0x1A);   // VK_OEM_4
    case SDL_SCANCODE_RIGHTBRACKET: return Key(0xDD, 0x1B);  // VK_OEM_6
    case SDL_SCANCODE_BACKSLASH: return Key(0xDC, 0x2B);     // VK_OEM_5
    case SDL_SCANCODE_NONUSHASH: return Key(0xDC, 0x2B);
    case SDL_SCANCODE_SEMICOLON: return Key(0xBA, 0x27);     // VK_OEM_1
    case SDL_SCANCODE_APOSTROPHE: return Key(0xDE, 0x28);    // VK_OEM_7
    case SDL_SCANCODE_GRAVE: return Key(0xC0, 0x29);         // VK_OEM_3
    case SDL_SCANCODE_COMMA: return Key(0xBC, 0x33);         // VK_OEM_COMMA
    case SDL_SCANCODE_PERIOD: return Key(0xBE, 0x34);        // VK_OEM_PERIOD
    case SDL_SCANCODE_SLASH: return Key(0xBF, 0x35);         // VK_OEM_2
    case SDL_SCANCODE_NONUSBACKSLASH: return Key(0xE2, 0x56);  // VK_OEM_102
    case SDL_SCANCODE_CAPSLOCK: return Key(0x14, 0x3A);
    case SDL_SCANCODE_F11: return Key(0x7A, 0x57);
    case SDL_SCANCODE_F12: return Key(0x7B, 0x58);
    case SDL_SCANCODE_PRINTSCREEN: return Extended(0x2C, 0x37);
    case SDL_SCANCODE_SCROLLLOCK: return Key(0x91, 0x46);
    case SDL_SCANCODE_PAUSE: return Key(0x13, 0x45);
    case SDL_SCANCODE_INSERT: return Extended(0x2D, 0x52);
    case SDL_SCANCODE_HOME: return Extended(0x24, 0x47);
    case SDL_SCANCODE_PAGEUP: return Extended(0x21, 0x49);
    case SDL_SCANCODE_DELETE: return Extended(0x2E, 0x53);
    case SDL_SCANCODE_END: return Extended(0x23, 0x4F);
    case SDL_SCANCODE_PAGEDOWN: return Extended(0x22, 0x51);
    case SDL_SCANCODE_RIGHT: return Extended(0x27, 0x4D);
    case SDL_SCANCODE_LEFT: return Extended(0x25, 0x4B);
    case SDL_SCANCODE_DOWN: return Extended(0x28, 0x50);
    case SDL_SCANCODE_UP: return Extended(0x26, 0x48);
    // Pause has the same scan code, 0x45, without the extended flag.
    case SDL_SCANCODE_NUMLOCKCLEAR: return Extended(0x90, 0x45);
    case SDL_SCANCODE_KP_DIVIDE: return Extended(0x6F, 0x35);
    case SDL_SCANCODE_KP_MULTIPLY: return Key(0x6A, 0x37);
    case SDL_SCANCODE_KP_MINUS: return Key(0x6D, 0x4A);
    case SDL_SCANCODE_KP_PLUS: return Key(0x6B, 0x4E);
    case SDL_SCANCODE_KP_ENTER: return Extended(0x0D, 0x1C);
    case SDL_SCANCODE_KP_0: return Key(0x60, kKeypadDigitScan[0]);
    case SDL_SCANCODE_KP_PERIOD: return Key(0x6E, 0x53);
    case SDL_SCANCODE_KP_COMMA: return Key(0x6C, 0x7E);  // VK_SEPARATOR
    case SDL_SCANCODE_APPLICATION: return Extended(0x5D, 0x5D);
    case SDL_SCANCODE_MENU: return Extended(0x5D, 0x5D);
    // A scan code of 0 does not make the key unknown: callers test vk alone.
    case SDL_SCANCODE_HELP: return Key(0x2F, 0);
    case SDL_SCANCODE_SELECT: return Key(0x29, 0);
    case SDL_SCANCODE_EXECUTE: return Key(0x2B, 0);
    case SDL_SCANCODE_CANCEL: return Key(0x03, 0);
    case SDL_SCANCODE_CLEAR: return Key(0x0C, 0x4C);
    case SDL_SCANCODE_SLEEP: return Extended(0x5F, 0x5F);
    case SDL_SCANCODE_LCTRL: return Key(0x11, 0x1D);
    case SDL_SCANCODE_RCTRL: return Extended(0x11, 0x1D);
    case SDL_SCANCODE_LSHIFT: return Key(0x10, 0x2A);
    // The two Shift keys differ by scan code, neither being extended, whereas the right Ctrl and
    // Alt differ from the left by the flag.
    case SDL_SCANCODE_RSHIFT: return Key(0x10, 0x36);
    case SDL_SCANCODE_LALT: return Key(0x12, 0x38);
    case SDL_SCANCODE_RALT: return Extended(0x12, 0x38);
    case SDL_SCANCODE_LGUI: return Extended(0x5B, 0x5B);
    case SDL_SCANCODE_RGUI: return Extended(0x5C, 0x5C);
    default: return VirtualKey{};
  }
}

// Decodes one UTF-8 sequence from `text` at `i`; U+FFFD for a malformed one.
std::uint32_t NextCodePoint(std::string_view text, std::size_t& i) {
  const auto byte = [&](std::size_t k) { return static_cast<std::uint8_t>(text[k]); };
  // The caller must make sure that i is inside the text. At least this byte is consumed, so a loop
  // over the text ends even on malformed input.
  const std::uint8_t lead = byte(i++);
  if (lead < 0x80) return lead;
  int more = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
  if (more < 0) return 0xFFFD;
  // Keeps the lead byte's payload: five bits for one further byte, four for two, three for three.
  // C3 A9 gives 3, then (3 << 6) | 0x29 = 0xE9.
  std::uint32_t cp = lead & (0x3Fu >> more);
  for (; more > 0; --more) {
    // The byte that breaks the sequence is not consumed, so the next call starts with it: C3 41
    // yields U+FFFD and then 'A'.
    if (i >= text.size() || (byte(i) & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (byte(i++) & 0x3Fu);
  }
  return cp;
}

}  // namespace

VirtualKey VirtualKeyOf(std::int32_t sdl_scancode, std::int32_t sdl_keycode) {
  // SDL's keycodes for keypad digits are not the characters '0' to '9', so those keys keep their
  // keypad codes. On an AZERTY layout the key at Q's place has keycode 'a' and gives 'A' with scan
  // code 0x10.
  VirtualKey key = KeyAtPlace(sdl_scancode);
  // Letters and digits as the layout has them (the scan code stays the key's place).
  if (sdl_keycode >= 'a' && sdl_keycode <= 'z') key.vk = static_cast<UINT>(sdl_keycode - 'a' + 'A');
  else if (sdl_keycode >= '0' && sdl_keycode <= '9') key.vk = static_cast<UINT>(sdl_keycode);
  return key;
}

// Returns the number of bytes written and adds no terminator. Each code point becomes one byte, so
// a buffer as long as the input is enough; with a smaller one the rest of the text is dropped.
std::size_t AnsiFromUtf8(std::string_view utf8, char* out, std::size_t capacity) {
  std::size_t n = 0, i = 0;
  while (i < utf8.size() && n < capacity)
    out[n++] = static_cast<char>(AnsiFromUnicode(NextCodePoint(utf8, i)));
  return n;
}

}  // namespace win32::detail
