// The event pump and the message queries. IsNextMsg takes one message per call into the
// current message _MS: first from the user-message store (_MSUSR, a ring of 65536 slots
// written by the window procedure for code 1024), otherwise from the window's queue, which it
// translates and dispatches. The queries look at _MS only.
//
// A user message posted to the window is seen twice by a drain (once from the queue, once
// from the store); one sent to the window procedure, once (from the store).
#pragma once

#include <initializer_list>
#include <span>

#include "display/state.hpp"
#include "runtime/export.hpp"

namespace display {

// One message into _MS; false (and _MS unchanged) when there is none
GRAVITY_DISPLAY_API bool IsNextMsg();
// The next stored user message into _MS; false when the store is empty
GRAVITY_DISPLAY_API bool CustomMsg();
GRAVITY_DISPLAY_API void SendMsg();  // translates, then dispatches _MS

// Whether _MS's code is one of UM (an empty list: run-time error 201).
GRAVITY_DISPLAY_API bool IsMsg(std::span<const u32> UM);
GRAVITY_DISPLAY_API bool IsMsg(std::initializer_list<u32> UM);
GRAVITY_DISPLAY_API bool IsMsg(u32 UM);
// WPARAM * 2^32 + LPARAM (signed) when _MS's code is one of UM, else 0; error 215 when the
// sum overflows.
GRAVITY_DISPLAY_API s64 GetMsg(std::span<const u32> UM);
GRAVITY_DISPLAY_API s64 GetMsg(std::initializer_list<u32> UM);
GRAVITY_DISPLAY_API s64 GetMsg(u32 UM);

GRAVITY_DISPLAY_API bool IsKey();       // _MS is a key-down (256)
GRAVITY_DISPLAY_API u32 GetKey();       // its key code, 0 when _MS is not a key-down
GRAVITY_DISPLAY_API bool IsKey(u32 K);  // _MS is the key-down of key K

}  // namespace display
