/*
 * Moves messages one at a time into the shared _MS, which the queries read without consuming. User
 * messages wait in the ring _MSUSR, written at _MSUSRI and read at _MSI. IsNextMsg tries that ring
 * before the window's queue.
 */
#include "display/events.hpp"

#include "display/internal.hpp"
#include "platform/win32/win32.hpp"
#include "runtime/checks.hpp"

namespace display {
namespace {

constexpr u32 kKeyDown = win32::WM_KEYDOWN;

// After slot _MSUSRMAX comes slot 1, never 0.
u32 NextSlot(u32 index) { return index >= _MSUSRMAX ? 1 : index + 1; }

}  // namespace

namespace detail {

void StoreUserMessage(s32 WP, s32 LP) {
  win32::MSG& slot = _MSUSR[_MSUSRI];
  slot.message = win32::WM_USER;
  slot.wParam = WP;
  slot.lParam = LP;
  _MSUSRI = NextSlot(_MSUSRI);
}

}  // namespace detail

bool CustomMsg() {
  win32::MSG& slot = _MSUSR[_MSI];
  if (slot.message == 0) return false;
  _MS = slot;
  // Code 0 marks the slot empty, so it is set only after the copy.
  slot.message = 0;
  _MSI = NextSlot(_MSI);
  return true;
}

bool IsNextMsg() {
  if (CustomMsg()) return true;
  if (win32::PeekMessageA(&_MS, _HW, 0, 0, win32::PM_REMOVE) == 0) return false;
  SendMsg();
  return true;
}

void SendMsg() {
  win32::TranslateMessage(&_MS);
  win32::DispatchMessageA(&_MS);
}

bool IsMsg(std::span<const u32> UM) {
  if (UM.empty()) rt::RunError(rt::kRangeCheck);
  bool result = false;
  for (const u32 code : UM)
    if (code == _MS.message) result = true;
  return result;
}

bool IsMsg(std::initializer_list<u32> UM) { return IsMsg(std::span(UM.begin(), UM.size())); }
bool IsMsg(u32 UM) { return IsMsg({UM}); }

s64 GetMsg(std::span<const u32> UM) {
  if (!IsMsg(UM)) return 0;
  return rt::Add(rt::Mul<s64>(_MS.wParam, 4294967296LL), static_cast<s64>(_MS.lParam));
}

s64 GetMsg(std::initializer_list<u32> UM) { return GetMsg(std::span(UM.begin(), UM.size())); }
s64 GetMsg(u32 UM) { return GetMsg({UM}); }

bool IsKey() { return IsMsg(kKeyDown); }

// A key-down's LPARAM has bit 31 clear, so the upper half is exactly WPARAM: 27 * 2^32 + LPARAM
// gives 27.
u32 GetKey() { return static_cast<u32>(static_cast<std::uint64_t>(GetMsg(kKeyDown)) >> 32); }

// IsKey() is needed for K = 0, which GetKey also returns for other messages.
bool IsKey(u32 K) { return IsKey() && GetKey() == K; }

}  // namespace display
