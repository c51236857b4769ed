/// @file
/// @brief The event pump and the message queries: IsNextMsg, CustomMsg, SendMsg, IsMsg, GetMsg,
/// IsKey, GetKey.
///
/// @defgroup events Messages and keys
/// @brief The event pump, the current message and what a program asks of it.
///
/// IsNextMsg takes one message per call into the current message _MS: first from the
/// user-message store (_MSUSR, a ring of 65536 slots written by the window procedure for
/// code 1024), otherwise from the window's queue, which it translates and dispatches. The
/// queries look at _MS only. A frame drains the queue: `while (IsNextMsg()) ...`.
///
/// Messages: key-down 256 and key-up 257 with the virtual-key code (@ref keys) in WPARAM; a
/// key that types a printable character is followed by a character message 258 with the
/// character in Windows-1252 (Escape, Enter, Tab and Backspace type none); the mouse's
/// messages (512 to 524) with client coordinates in LPARAM; user messages 1024.
///
/// A user message posted to the window is seen twice by a drain (once from the queue, once
/// from the store); one sent to the window procedure, once (from the store). After the
/// window is closed the queue has nothing more for it.
///
/// Short forms: IsMsg(UM) and GetMsg(UM) with one code are those of the one-code list;
/// IsKey() is IsMsg(256), IsKey(K) is IsKey() && GetKey() == K.
#pragma once

#include <initializer_list>
#include <span>

#include "display/state.hpp"
#include "runtime/export.hpp"

namespace display {
/// @addtogroup events
/// @{

/// Takes one message into _MS: a stored user message (not dispatched), or else the oldest
/// one of the window's queue, translated and dispatched to WndProc. False, with _MS
/// unchanged, when there is none. A size change rebuilds the back buffer in here.
GRAVITY_DISPLAY_API bool IsNextMsg();
/// Takes the next stored user message into _MS and empties its slot; false when the store is
/// empty.
GRAVITY_DISPLAY_API bool CustomMsg();
/// Translates _MS (a key that types a character queues its character message), then
/// dispatches it to the window procedure.
GRAVITY_DISPLAY_API void SendMsg();

/// Whether _MS's code is one of UM. An empty list: run-time error 201.
GRAVITY_DISPLAY_API bool IsMsg(std::span<const u32> UM);
/// Whether _MS's code is one of UM: IsMsg({256, 257}) holds for a key-down and a key-up. An
/// empty list: run-time error 201.
GRAVITY_DISPLAY_API bool IsMsg(std::initializer_list<u32> UM);
/// Whether _MS's code is UM.
GRAVITY_DISPLAY_API bool IsMsg(u32 UM);
/// WPARAM * 2^32 + LPARAM (both signed) when _MS's code is one of UM, else 0. An empty list:
/// run-time error 201; a sum that overflows (WPARAM -2^31 with a negative LPARAM): 215.
GRAVITY_DISPLAY_API s64 GetMsg(std::span<const u32> UM);
/// GetMsg of a list: GetMsg({256}) of Escape's key-down is 27 * 2^32 + its LPARAM.
GRAVITY_DISPLAY_API s64 GetMsg(std::initializer_list<u32> UM);
/// GetMsg of the one code UM.
GRAVITY_DISPLAY_API s64 GetMsg(u32 UM);

/// Whether _MS is a key-down (256).
GRAVITY_DISPLAY_API bool IsKey();
/// The key code (K_...) of the key-down in _MS; 0 (K_UK) when _MS is not a key-down.
GRAVITY_DISPLAY_API u32 GetKey();
/// Whether _MS is the key-down of key K. After a drain it holds only when that key-down was
/// the last message taken, as for Escape, which types no character.
GRAVITY_DISPLAY_API bool IsKey(u32 K);

/// @}
}  // namespace display
