/// @file
/// @brief Key codes: the K_ constants.
///
/// @defgroup keys Key codes
/// @brief The virtual-key codes of key-down and key-up messages.
///
/// K_UK = 0 is no key; every other K_ constant is the Win32 virtual-key code of the key it
/// names, as key-down (256) and key-up (257) messages carry it in WPARAM and GetKey returns
/// it. Shift, Ctrl and Alt arrive as K_SHIFT, K_CTRL and K_ALT. The programs test K_ESC (27).
#pragma once

#include <cstdint>

#include "runtime/export.hpp"

namespace display {
/// @addtogroup keys
/// @{

/// @name No key
/// @{
inline constexpr std::uint32_t K_UK = 0;  ///< No key (GetKey when the message is not a key-down).
/// @}

/// @name Mouse buttons
/// @{
inline constexpr std::uint32_t K_LMOUSE = 1;  ///< A mouse button (and K_CANCEL, Ctrl+Break).
inline constexpr std::uint32_t K_RMOUSE = 2;
inline constexpr std::uint32_t K_CANCEL = 3;
inline constexpr std::uint32_t K_MMOUSE = 4;
inline constexpr std::uint32_t K_X1MOUSE = 5;
inline constexpr std::uint32_t K_X2MOUSE = 6;
/// @}

/// @name Editing and control keys
/// @{
inline constexpr std::uint32_t K_BACK = 8;  ///< An editing or control key.
inline constexpr std::uint32_t K_TAB = 9;
inline constexpr std::uint32_t K_CLEAR = 12;
inline constexpr std::uint32_t K_ENTER = 13;
inline constexpr std::uint32_t K_SHIFT = 16;
inline constexpr std::uint32_t K_CTRL = 17;
inline constexpr std::uint32_t K_ALT = 18;
inline constexpr std::uint32_t K_PAUSE = 19;
inline constexpr std::uint32_t K_CAPS = 20;
inline constexpr std::uint32_t K_ESC = 27;
inline constexpr std::uint32_t K_SPACE = 32;
/// @}

/// @name Navigation
/// @{
inline constexpr std::uint32_t K_PGUP = 33;  ///< A navigation or editing key.
inline constexpr std::uint32_t K_PGDN = 34;
inline constexpr std::uint32_t K_END = 35;
inline constexpr std::uint32_t K_HOME = 36;
inline constexpr std::uint32_t K_LEFT = 37;
inline constexpr std::uint32_t K_UP = 38;
inline constexpr std::uint32_t K_RIGHT = 39;
inline constexpr std::uint32_t K_DOWN = 40;
inline constexpr std::uint32_t K_SELECT = 41;
inline constexpr std::uint32_t K_PRINT = 42;
inline constexpr std::uint32_t K_EXECUTE = 43;
inline constexpr std::uint32_t K_PRTSC = 44;
inline constexpr std::uint32_t K_INS = 45;
inline constexpr std::uint32_t K_DEL = 46;
inline constexpr std::uint32_t K_HELP = 47;
/// @}

/// @name Digits
/// @{
inline constexpr std::uint32_t K_0 = 48;  ///< A digit key of the main block: its ASCII code.
inline constexpr std::uint32_t K_1 = 49;
inline constexpr std::uint32_t K_2 = 50;
inline constexpr std::uint32_t K_3 = 51;
inline constexpr std::uint32_t K_4 = 52;
inline constexpr std::uint32_t K_5 = 53;
inline constexpr std::uint32_t K_6 = 54;
inline constexpr std::uint32_t K_7 = 55;
inline constexpr std::uint32_t K_8 = 56;
inline constexpr std::uint32_t K_9 = 57;
/// @}

/// @name Letters
/// @{
inline constexpr std::uint32_t K_A = 65;  ///< A letter key: its upper-case ASCII code.
inline constexpr std::uint32_t K_B = 66;
inline constexpr std::uint32_t K_C = 67;
inline constexpr std::uint32_t K_D = 68;
inline constexpr std::uint32_t K_E = 69;
inline constexpr std::uint32_t K_F = 70;
inline constexpr std::uint32_t K_G = 71;
inline constexpr std::uint32_t K_H = 72;
inline constexpr std::uint32_t K_I = 73;
inline constexpr std::uint32_t K_J = 74;
inline constexpr std::uint32_t K_K = 75;
inline constexpr std::uint32_t K_L = 76;
inline constexpr std::uint32_t K_M = 77;
inline constexpr std::uint32_t K_N = 78;
inline constexpr std::uint32_t K_O = 79;
inline constexpr std::uint32_t K_P = 80;
inline constexpr std::uint32_t K_Q = 81;
inline constexpr std::uint32_t K_R = 82;
inline constexpr std::uint32_t K_S = 83;
inline constexpr std::uint32_t K_T = 84;
inline constexpr std::uint32_t K_U = 85;
inline constexpr std::uint32_t K_V = 86;
inline constexpr std::uint32_t K_W = 87;
inline constexpr std::uint32_t K_X = 88;
inline constexpr std::uint32_t K_Y = 89;
inline constexpr std::uint32_t K_Z = 90;
/// @}

/// @name System keys
/// @{
inline constexpr std::uint32_t K_LWIN = 91;  ///< A system key.
inline constexpr std::uint32_t K_RWIN = 92;
inline constexpr std::uint32_t K_APPS = 93;
inline constexpr std::uint32_t K_SLEEP = 95;
/// @}

/// @name Numeric keypad
/// @{
inline constexpr std::uint32_t K_N0 = 96;  ///< A key of the numeric keypad.
inline constexpr std::uint32_t K_N1 = 97;
inline constexpr std::uint32_t K_N2 = 98;
inline constexpr std::uint32_t K_N3 = 99;
inline constexpr std::uint32_t K_N4 = 100;
inline constexpr std::uint32_t K_N5 = 101;
inline constexpr std::uint32_t K_N6 = 102;
inline constexpr std::uint32_t K_N7 = 103;
inline constexpr std::uint32_t K_N8 = 104;
inline constexpr std::uint32_t K_N9 = 105;
inline constexpr std::uint32_t K_MUL = 106;
inline constexpr std::uint32_t K_ADD = 107;
inline constexpr std::uint32_t K_SEP = 108;
inline constexpr std::uint32_t K_SUB = 109;
inline constexpr std::uint32_t K_DEC = 110;
inline constexpr std::uint32_t K_DIV = 111;
/// @}

/// @name Function keys
/// @{
inline constexpr std::uint32_t K_F1 = 112;  ///< A function key.
inline constexpr std::uint32_t K_F2 = 113;
inline constexpr std::uint32_t K_F3 = 114;
inline constexpr std::uint32_t K_F4 = 115;
inline constexpr std::uint32_t K_F5 = 116;
inline constexpr std::uint32_t K_F6 = 117;
inline constexpr std::uint32_t K_F7 = 118;
inline constexpr std::uint32_t K_F8 = 119;
inline constexpr std::uint32_t K_F9 = 120;
inline constexpr std::uint32_t K_F10 = 121;
inline constexpr std::uint32_t K_F11 = 122;
inline constexpr std::uint32_t K_F12 = 123;
inline constexpr std::uint32_t K_F13 = 124;
inline constexpr std::uint32_t K_F14 = 125;
inline constexpr std::uint32_t K_F15 = 126;
inline constexpr std::uint32_t K_F16 = 127;
inline constexpr std::uint32_t K_F17 = 128;
inline constexpr std::uint32_t K_F18 = 129;
inline constexpr std::uint32_t K_F19 = 130;
inline constexpr std::uint32_t K_F20 = 131;
inline constexpr std::uint32_t K_F21 = 132;
inline constexpr std::uint32_t K_F22 = 133;
inline constexpr std::uint32_t K_F23 = 134;
inline constexpr std::uint32_t K_F24 = 135;
/// @}

/// @name Locks
/// @{
inline constexpr std::uint32_t K_NUM = 144;  ///< A lock key.
inline constexpr std::uint32_t K_SCR = 145;
/// @}

/// @name Left and right modifiers
/// @{
inline constexpr std::uint32_t K_LSHIFT = 160;  ///< The left or right one of a modifier.
inline constexpr std::uint32_t K_RSHIFT = 161;
inline constexpr std::uint32_t K_LCTRL = 162;
inline constexpr std::uint32_t K_RCTRL = 163;
inline constexpr std::uint32_t K_LALT = 164;
inline constexpr std::uint32_t K_RALT = 165;
/// @}

/// @}
}  // namespace display
