/*
 * Derives the pointer's client coordinates from its window ones, and those from its screen ones,
 * by checked subtraction.
 */
#include "display/mouse.hpp"

#include "platform/win32/win32.hpp"
#include "runtime/checks.hpp"

namespace display {
namespace {

win32::POINT Cursor() {
  win32::POINT p{0, 0};
  win32::GetCursorPos(&p);
  return p;
}

}  // namespace

s32 GetMouseAbsX() { return Cursor().x; }
s32 GetMouseAbsY() { return Cursor().y; }
s32 GetMouseWinX() { return rt::Sub(GetMouseAbsX(), GetPosX()); }
s32 GetMouseWinY() { return rt::Sub(GetMouseAbsY(), GetPosY()); }
s32 GetMousePosX() { return rt::Sub(GetMouseWinX(), GetBorderWidth()); }
// With screen y 300, window top 100, frame 4 and caption 20, this gives 176.
s32 GetMousePosY() { return rt::Sub(rt::Sub(GetMouseWinY(), GetBorderHeight()), GetBorderTitle()); }

}  // namespace display
