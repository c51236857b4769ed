// platform/win32, drawing half: the GDI operations the display library calls, with their
// Win32 names and meanings, as pure software over 32-bit pixel surfaces (surface.hpp).
//
// Objects: contexts, bitmaps, pens, brushes and fonts are 32-bit handles (handles.hpp).
//   GetDC(0)                  the screen's context: a reference context, it has no pixels
//                             (drawing into it has no effect); GetDC(hwnd) a window context
//                             whose pixels are the window's client area (window_backend.hpp)
//   CreateCompatibleDC        a memory context (also for hdc 0); it starts with an empty
//                             0 x 0 bitmap, BLACK_PEN, WHITE_BRUSH, the default font, text
//                             colour black, background white and OPAQUE
//   CreateCompatibleBitmap    a 0x00RRGGBB bitmap filled with black; 0 x 0 is a valid empty
//                             bitmap; fails (0) for a negative size or above 2^31 - 1 bytes
//                             of pixels or when memory runs out. hdc 0 means the screen.
//   SelectObject              returns the previous object of the kind; a bitmap goes into one
//                             memory context at a time
//   DeleteObject              pens, brushes, fonts, unselected bitmaps; stock objects and a
//                             bitmap still selected are kept (FALSE); anything else: no effect
//   DeleteDC / ReleaseDC      memory contexts / window and screen contexts
//   GetObjectType             OBJ_MEMDC, OBJ_DC (window and screen contexts), OBJ_BITMAP,
//                             OBJ_PEN, OBJ_BRUSH, OBJ_FONT; 0 for a deleted or unknown handle
// Drawing (clipped to the surface, colours' top byte ignored):
//   FillRect   LEFT <= x < RIGHT, TOP <= y < BOTTOM with the given brush
//   Pie        the ellipse inscribed in the box (right and bottom edges exclusive): the pixels
//              whose centres lie inside it and inside the sector that runs counterclockwise
//              on the screen from the radial through the first point to the radial through
//              the second (same direction, or a point at the centre: the whole ellipse, and
//              one radius toward the first point is drawn). Outline = the sector's pixels
//              with a 4-neighbour outside it, in the pen's colour (so both radii are drawn);
//              interior in the brush's colour. A null pen leaves the outline as it was.
//   SetPixel, GetPixel
//   StretchBlt (SRCCOPY only), BitBlt, GdiTransparentBlt, GdiAlphaBlend: nearest-neighbour
//              when sizes differ; negative sizes fail. Alpha per channel:
//              d' = round((s * a + d * (255 - a)) / 255), a = SourceConstantAlpha (no ties
//              can occur); AlphaFormat must be 0.
// Text (FreeType, face from fontconfig; font.hpp): CreateFontA, GetTextMetricsA,
//   GetTextExtentPointA, SetTextColor, SetBkColor, SetBkMode, TextOutA (top-left alignment);
//   GetTextExtentPoint32W and TextOutW take UTF-16 (lengths in code units). A character the
//   face lacks draws (and measures as) the face's missing glyph.
//
// Where this differs from Win32 (documented choices):
//   - a 0 x 0 bitmap is an empty bitmap (Win32 gives a 1 x 1 monochrome one); hdc 0 in
//     CreateCompatibleBitmap means the screen (Win32 fails);
//   - pens are always 1 pixel wide and every style but PS_NULL is solid;
//   - deleting a pen, brush or font still selected somewhere leaves that context with a
//     stale handle, which draws as a null pen or brush or the default font;
//   - fonts: escapement, orientation, character set, precision, quality and pitch are not
//     used (font.hpp); no synthetic bold or italic when the face has none;
//   - StretchBlt and GdiAlphaBlend take no negative sizes (no mirroring), StretchBlt only
//     SRCCOPY, GdiAlphaBlend only a constant alpha (AlphaFormat 0);
//   - drawing into the screen context GetDC(0) has no effect (there is no desktop).
//
// Not thread-safe: the program's thread only, like the display library.
#pragma once

#include <cstdint>

#include "platform/win32/gdi/surface.hpp"
#include "platform/win32/types.hpp"

namespace win32 {

HDC GetDC(HWND hwnd);
std::int32_t ReleaseDC(HWND hwnd, HDC hdc);
HWND WindowFromDC(HDC hdc);  // the window of a window context; 0 for any other
HDC CreateCompatibleDC(HDC hdc);
BOOL DeleteDC(HDC hdc);
HBITMAP CreateCompatibleBitmap(HDC hdc, std::int32_t cx, std::int32_t cy);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
BOOL DeleteObject(HGDIOBJ object);
HGDIOBJ GetStockObject(std::int32_t index);
DWORD GetObjectType(HGDIOBJ object);
HPEN CreatePen(std::int32_t style, std::int32_t width, COLORREF color);
HBRUSH CreateSolidBrush(COLORREF color);

std::int32_t FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
BOOL Pie(HDC hdc, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
         std::int32_t xr1, std::int32_t yr1, std::int32_t xr2, std::int32_t yr2);
COLORREF SetPixel(HDC hdc, std::int32_t x, std::int32_t y, COLORREF color);
COLORREF GetPixel(HDC hdc, std::int32_t x, std::int32_t y);

BOOL BitBlt(HDC dst, std::int32_t x, std::int32_t y, std::int32_t cx, std::int32_t cy, HDC src,
            std::int32_t x1, std::int32_t y1, DWORD rop);
BOOL StretchBlt(HDC dst, std::int32_t xd, std::int32_t yd, std::int32_t wd, std::int32_t hd,
                HDC src, std::int32_t xs, std::int32_t ys, std::int32_t ws, std::int32_t hs,
                DWORD rop);
BOOL GdiTransparentBlt(HDC dst, std::int32_t xd, std::int32_t yd, std::int32_t wd,
                       std::int32_t hd, HDC src, std::int32_t xs, std::int32_t ys,
                       std::int32_t ws, std::int32_t hs, UINT transparent);
BOOL GdiAlphaBlend(HDC dst, std::int32_t xd, std::int32_t yd, std::int32_t wd, std::int32_t hd,
                   HDC src, std::int32_t xs, std::int32_t ys, std::int32_t ws, std::int32_t hs,
                   BLENDFUNCTION blend);

HFONT CreateFontA(std::int32_t height, std::int32_t width, std::int32_t escapement,
                  std::int32_t orientation, std::int32_t weight, DWORD italic, DWORD underline,
                  DWORD strike_out, DWORD char_set, DWORD out_precision, DWORD clip_precision,
                  DWORD quality, DWORD pitch_and_family, const char* face_name);
BOOL GetTextMetricsA(HDC hdc, TEXTMETRICA* metrics);
BOOL GetTextExtentPointA(HDC hdc, const char* text, std::int32_t length, SIZE* size);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF SetBkColor(HDC hdc, COLORREF color);
std::int32_t SetBkMode(HDC hdc, std::int32_t mode);
BOOL TextOutA(HDC hdc, std::int32_t x, std::int32_t y, const char* text, std::int32_t length);
BOOL GetTextExtentPoint32W(HDC hdc, const char16_t* text, std::int32_t length, SIZE* size);
BOOL TextOutW(HDC hdc, std::int32_t x, std::int32_t y, const char16_t* text, std::int32_t length);

// Linux extensions (no Win32 counterpart).
namespace ext {
// The pixels of the bitmap selected into memory context `hdc` (tests, benchmarks). The
// whole bitmap then counts as changed, so that the next drawing call and copy into a window
// take in what the caller writes through it before them (write, then call this again for
// the next writes); PeekMemorySurface, to read only, leaves its changes as they are.
bool GetMemorySurface(HDC hdc, PixelSurface& surface);
bool PeekMemorySurface(HDC hdc, PixelSurface& surface);
// Live objects in the handle table (leak tests).
std::uint32_t LiveObjectCount();
// Rows and pixels the drawing operations have visited so far (cost tests).
std::uint64_t RasterSteps();
}  // namespace ext

}  // namespace win32
