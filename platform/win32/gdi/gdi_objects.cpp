// Contexts, bitmaps, pens, brushes: creation, selection, deletion.
#include <cstring>
#include <limits>
#include <new>

#include "platform/win32/gdi/font.hpp"
#include "platform/win32/gdi/gdi.hpp"
#include "platform/win32/gdi/gdi_internal.hpp"
#include "platform/win32/gdi/handles.hpp"

namespace win32 {
namespace detail {

// Three outcomes: a handle that names no live context leaves dc_ null and valid() false; a live
// context with nothing to draw into is valid with an empty surface; otherwise the surface is set.
// Callers must check valid() before dc(), which dereferences dc_.
Target::Target(HDC hdc) {
  Object* dc = Table().Find(hdc, Kind::kDC);
  if (dc == nullptr) return;
  dc_ = dc;
  switch (dc->dc.kind) {
    case DcKind::kMemory:
      if (Object* bm = Table().Find(dc->dc.bitmap, Kind::kBitmap); bm != nullptr) {
        // The width also serves as the row step, because CreateCompatibleBitmap allocates exactly
        // cx * cy pixels with no padding between rows.
        surface_ = PixelSurface{bm->bitmap.pixels, bm->bitmap.width, bm->bitmap.height,
                                bm->bitmap.width};
        if (surface_.pixels == nullptr) surface_ = PixelSurface{};
        bitmap_ = dc->dc.bitmap;
#if !defined(GRAVITY_PRESENT_WHOLE_FRAMES)
        changes_ = bm->bitmap.changes;
#endif
      }
      break;
    case DcKind::kWindow:
      if (WindowBackend* backend = CurrentWindowBackend();
          backend != nullptr && WindowFromHandle(dc->dc.hwnd) != nullptr) {
        PixelSurface s{};
        if (backend->LockClientSurface(dc->dc.hwnd, s)) {
          // Set as soon as the lock succeeds, even if the surface turns out empty, because the
          // destructor unlocks only when this is true.
          locked_ = true;
          hwnd_ = dc->dc.hwnd;
          surface_ = s.Empty() ? PixelSurface{} : s;
          if (Object* w = Table().Find(hwnd_, Kind::kWindow); w != nullptr)
            presented_ = &w->window.presented;
        }
      }
      break;
    case DcKind::kScreen:
      break;
  }
}

// Only a locked window needs work here. A memory context's writes already reached the bitmap's
// changed rows through Changed().
Target::~Target() {
  if (!locked_) return;
  // Anything else written into the window: the next copy cannot rely on the last one.
  if (!keeps_record_ && changed_.left < changed_.right && presented_ != nullptr)
    presented_->epoch = 0;
  WindowBackend* backend = CurrentWindowBackend();
  if (backend == nullptr) return;
  if (keeps_record_) {
    backend->UnlockClientSurface(hwnd_, bands_);
  } else {
    // This runs even when nothing was drawn; changed_ is then still the empty 0, 0, 0, 0.
    backend->UnlockClientSurface(hwnd_, changed_);
  }
}

// On false, pixel is left as it was, so the caller must skip drawing rather than use it.
// BrushPixel follows the same rule.
bool PenPixel(HPEN pen, std::uint32_t& pixel) {
  const Object* o = Table().Find(pen, Kind::kPen);
  if (o == nullptr || o->pen.null) return false;
  // The mask drops the top byte of the colour before conversion: 0x02123456 is converted as
  // 0x123456.
  pixel = PixelFromColor(o->pen.color & 0xFFFFFFu);
  return true;
}

bool BrushPixel(HBRUSH brush, std::uint32_t& pixel) {
  const Object* o = Table().Find(brush, Kind::kBrush);
  if (o == nullptr || o->brush.null) return false;
  pixel = PixelFromColor(o->brush.color & 0xFFFFFFu);
  return true;
}

namespace {

// Returns 0 when the table is full. A new context starts with stock objects, which DeleteObject
// never frees, so these first handles stay live however the caller treats its own objects.
HDC NewContext(DcKind kind, HWND hwnd) {
  HandleTable& table = Table();
  Object* o = nullptr;
  const HDC h = table.Create(Kind::kDC, &o);
  if (h == 0) return 0;
  o->dc = DcData{kind,
                 hwnd,
                 kind == DcKind::kMemory ? table.EmptyBitmap() : 0,
                 table.Stock(BLACK_PEN),
                 table.Stock(WHITE_BRUSH),
                 table.Stock(SYSTEM_FONT),
                 0x000000,
                 0xFFFFFF,
                 OPAQUE};
  return h;
}

}  // namespace
}  // namespace detail

using detail::DcKind;
using detail::Kind;
using detail::Object;
using detail::Table;

// Each successful call takes a new table slot, even for the same window, and holds it until
// ReleaseDC.
HDC GetDC(HWND hwnd) {
  if (hwnd == 0) return detail::NewContext(DcKind::kScreen, 0);
  if (WindowFromHandle(hwnd) == nullptr) return 0;
  return detail::NewContext(DcKind::kWindow, hwnd);
}

// The window must be the one given to GetDC, which is 0 for a screen context. Memory contexts are
// refused here and end through DeleteDC.
std::int32_t ReleaseDC(HWND hwnd, HDC hdc) {
  Object* o = Table().Find(hdc, Kind::kDC);
  if (o == nullptr || o->dc.kind == DcKind::kMemory || o->dc.hwnd != hwnd) return 0;
  Table().Destroy(hdc);
  return 1;
}

HWND WindowFromDC(HDC hdc) {
  const Object* o = Table().Find(hdc, Kind::kDC);
  return o != nullptr && o->dc.kind == DcKind::kWindow ? o->dc.hwnd : 0;
}

// The given context is only checked for being live; nothing is copied from it.
HDC CreateCompatibleDC(HDC hdc) {
  if (hdc != 0 && Table().Find(hdc, Kind::kDC) == nullptr) return 0;
  return detail::NewContext(DcKind::kMemory, 0);
}

BOOL DeleteDC(HDC hdc) {
  Object* o = Table().Find(hdc, Kind::kDC);
  if (o == nullptr || o->dc.kind != DcKind::kMemory) return FALSE;
  // The bitmap outlives the context. Clearing its mark lets another context select it. The stock
  // bitmap is shared and never carries a mark.
  if (Object* bm = Table().Find(o->dc.bitmap, Kind::kBitmap); bm != nullptr && !bm->stock)
    bm->bitmap.selected_in = 0;
  Table().Destroy(hdc);
  return TRUE;
}

HBITMAP CreateCompatibleBitmap(HDC hdc, std::int32_t cx, std::int32_t cy) {
  if (hdc != 0 && Table().Find(hdc, Kind::kDC) == nullptr) return 0;
  if (cx < 0 || cy < 0) return 0;
  // Multiplied in 64 bits: 65536 x 65536 is 2^32, which would wrap to 0 in 32 bits and pass the
  // size check.
  const std::uint64_t count = static_cast<std::uint64_t>(cx) * static_cast<std::uint64_t>(cy);
  // The byte size must fit a signed 32-bit integer: 23170 x 23170 takes 2147395600 bytes and
  // passes, 23171 x 23171 takes 2147580964 and fails.
  if (count * 4 > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return 0;
  // Below 2^29 pixels: fits a size_t on any target.
  const auto pixel_count = static_cast<std::size_t>(count);
  std::uint32_t* pixels = nullptr;
  detail::ChangedRows* changes = nullptr;
  if (count > 0) {
    pixels = new (std::nothrow) std::uint32_t[pixel_count];
    if (pixels == nullptr) return 0;
    std::memset(pixels, 0, pixel_count * sizeof(std::uint32_t));
    changes = new (std::nothrow) detail::ChangedRows(cy);
    if (changes == nullptr) {
      delete[] pixels;
      return 0;
    }
  }
  Object* o = nullptr;
  const HBITMAP h = Table().Create(Kind::kBitmap, &o);
  // The table is full, so no slot took ownership and both allocations are released here.
  if (h == 0) {
    delete[] pixels;
    delete changes;
    return 0;
  }
  // If either side is 0, the bitmap is still created, but stored as 0 x 0: asking for 5 x 0 does
  // not keep the 5.
  o->bitmap = detail::BitmapData{pixels, count > 0 ? cx : 0, count > 0 ? cy : 0, 0, changes};
  return h;
}

// Returns the handle that was selected before, so the caller can put it back. Pens, brushes and
// fonts are not marked as selected: one deleted while selected leaves a stale handle in the
// context, and PenPixel or BrushPixel then returns false.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object) {
  Object* dc = Table().Find(hdc, Kind::kDC);
  Object* o = Table().FindAny(object);
  if (dc == nullptr || o == nullptr) return 0;
  HGDIOBJ previous = 0;
  switch (o->kind) {
    case Kind::kPen:
      previous = dc->dc.pen;
      dc->dc.pen = object;
      return previous;
    case Kind::kBrush:
      previous = dc->dc.brush;
      dc->dc.brush = object;
      return previous;
    case Kind::kFont:
      previous = dc->dc.font;
      dc->dc.font = object;
      return previous;
    case Kind::kBitmap: {
      if (dc->dc.kind != DcKind::kMemory) return 0;
      // A bitmap can be in one memory context at a time; selecting it again into the same one is
      // allowed.
      if (!o->stock && o->bitmap.selected_in != 0 && o->bitmap.selected_in != hdc) return 0;
      previous = dc->dc.bitmap;
      // The old bitmap's mark is cleared before the new one's is set. When both are the same
      // bitmap, the reverse order would leave it unmarked while selected.
      if (Object* old = Table().Find(previous, Kind::kBitmap); old != nullptr && !old->stock)
        old->bitmap.selected_in = 0;
      dc->dc.bitmap = object;
      if (!o->stock) o->bitmap.selected_in = hdc;
      return previous;
    }
    default:
      return 0;
  }
}

BOOL DeleteObject(HGDIOBJ object) {
  Object* o = Table().FindAny(object);
  if (o == nullptr) return FALSE;
  // Deleting a stock object reports success but changes nothing.
  if (o->stock) return TRUE;
  switch (o->kind) {
    case Kind::kPen:
    case Kind::kBrush:
      Table().Destroy(object);
      return TRUE;
    case Kind::kFont:
      // Destroy only frees the slot, so the font instance is released first, while the slot still
      // names it.
      if (o->font.instance != nullptr) detail::ReleaseFont(*o->font.instance);
      Table().Destroy(object);
      return TRUE;
    case Kind::kBitmap:
      // A bitmap selected into a live context is refused and stays intact; the caller must first
      // select another one in its place.
      if (o->bitmap.selected_in != 0 && Table().Find(o->bitmap.selected_in, Kind::kDC) != nullptr)
        return FALSE;
      delete[] o->bitmap.pixels;
      delete o->bitmap.changes;
      o->bitmap.pixels = nullptr;
      o->bitmap.changes = nullptr;
      Table().Destroy(object);
      return TRUE;
    // Contexts and windows are not deleted here; contexts go through DeleteDC or ReleaseDC.
    default:
      return FALSE;
  }
}

// Gives 0 for an index outside the stock array and for one inside it that was never filled.
HGDIOBJ GetStockObject(std::int32_t index) { return Table().Stock(index); }

DWORD GetObjectType(HGDIOBJ object) {
  const Object* o = Table().FindAny(object);
  if (o == nullptr) return 0;
  switch (o->kind) {
    case Kind::kDC:
      return o->dc.kind == DcKind::kMemory ? OBJ_MEMDC : OBJ_DC;
    case Kind::kBitmap:
      return OBJ_BITMAP;
    case Kind::kPen:
      return OBJ_PEN;
    case Kind::kBrush:
      return OBJ_BRUSH;
    case Kind::kFont:
      return OBJ_FONT;
    default:
      return 0;
  }
}

// The width is ignored, and PS_NULL is the only style that makes a difference.
HPEN CreatePen(std::int32_t style, std::int32_t /*width*/, COLORREF color) {
  Object* o = nullptr;
  const HPEN h = Table().Create(Kind::kPen, &o);
  if (h != 0) o->pen = detail::PenData{color, style == PS_NULL};
  return h;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  Object* o = nullptr;
  const HBRUSH h = Table().Create(Kind::kBrush, &o);
  if (h != 0) o->brush = detail::BrushData{color, false};
  return h;
}

namespace ext {

// For callers that only read: nothing is marked as changed. With the stock empty bitmap selected
// it still returns true, with null pixels and a size of 0 x 0.
bool PeekMemorySurface(HDC hdc, PixelSurface& surface) {
  Object* dc = Table().Find(hdc, Kind::kDC);
  if (dc == nullptr || dc->dc.kind != DcKind::kMemory) return false;
  Object* bm = Table().Find(dc->dc.bitmap, Kind::kBitmap);
  if (bm == nullptr) return false;
  surface = PixelSurface{bm->bitmap.pixels, bm->bitmap.width, bm->bitmap.height,
                         bm->bitmap.width};
  return true;
}

bool GetMemorySurface(HDC hdc, PixelSurface& surface) {
  if (!PeekMemorySurface(hdc, surface)) return false;
  // The caller may write through it, unseen: the whole bitmap counts as changed.
  Object* bm = Table().Find(Table().Find(hdc, Kind::kDC)->dc.bitmap, Kind::kBitmap);
  if (bm->bitmap.changes != nullptr)
    bm->bitmap.changes->Mark(0, 0, bm->bitmap.width, bm->bitmap.height);
  return true;
}

// Stock objects count too: 6 brushes, 3 pens, 1 font and 1 bitmap make 11 before anything else is
// created.
std::uint32_t LiveObjectCount() { return Table().LiveCount(); }

std::uint64_t RasterSteps() { return detail::raster_steps; }

}  // namespace ext
}  // namespace win32
