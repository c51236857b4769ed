// Library-internal steps shared between the library's modules (and with the window code).
#pragma once

#include "display/state.hpp"
#include "platform/win32/win32.hpp"
#include "runtime/fault.hpp"

namespace display::detail {

// A surface an operation cannot use ends the program with run-time error 216, access
// violation, instead of drawing through a bad pointer; the report names the misuse on the
// line before it and points at the drawing call.
[[noreturn]] void BadSurface(const char* why);

inline constexpr const char* kBeforeCreateWin =
    "a drawing call before CreateWin: the window has no surface yet";
inline constexpr const char* kNullSurface = "a drawing call on a null surface";
inline constexpr const char* kReleasedSurface =
    "a drawing call on a released surface: ReleaseBMP gave it back";

// The surface an operation draws into, copies or reads: a null record or a released one
// (its context is gone) is a bad surface.
inline Bitmap& Live(PBitmap B) {
  if (B == nullptr) [[unlikely]]
    BadSurface(kNullSurface);
  if (win32::GetObjectType(B->DC) == 0) [[unlikely]]
    BadSurface(kReleasedSurface);
  return *B;
}

// The window's back buffer, for the forms that draw on it: before CreateWin made it there
// is none.
inline PBitmap Main() {
  if (_PMAIN == nullptr) [[unlikely]]
    BadSurface(kBeforeCreateWin);
  return _PMAIN;
}

// _DC := a new drawing context of the window _HW (of the screen while _HW is 0). The
// context it replaces is given back, unless it is the screen record's (_MSCR.DC, which
// ReleaseBMP gives back): so at most two window contexts are ever held.
void RenewWindowContext();

// CreateBMP's steps into a record the caller owns (the blended DrawBMP's temporary surface;
// a rebuild may reuse the back buffer's record this way instead of allocating a new one).
void MakeSurface(Bitmap& record, u32 W, u32 H, u32 C);

// The window procedure's user-message step: the slot _MSUSR[_MSUSRI] gets code 1024, WP and
// LP (its HWND, TIME and PT stay as they are: 0), and _MSUSRI moves on, 65536 wrapping to 1.
// The slot is overwritten whether or not it was taken.
void StoreUserMessage(s32 WP, s32 LP);

}  // namespace display::detail
