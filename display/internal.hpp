// Library-internal steps shared between the library's modules (and with the window code).
#pragma once

#include "display/state.hpp"
#include "platform/win32/win32.hpp"
#include "runtime/fault.hpp"

namespace display::detail {

// The surface an operation draws into, copies or reads: a null record (the back buffer
// before CreateWin made it, too) or a released one (its context is gone) ends the program
// with run-time error 216, access violation, instead of drawing through a bad pointer.
inline Bitmap& Live(PBitmap B) {
  if (B == nullptr || win32::GetObjectType(B->DC) == 0) [[unlikely]]
    rt::RunError(rt::kAccessViolation);
  return *B;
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
