// The handle table: every context, bitmap, pen, brush, font and window of the platform is a
// slot here, named by a 32-bit handle. Internal to platform/win32 (both halves).
//
// A handle is (generation << 16) | index: index 0..65535 picks the slot, the generation
// (1..65535, never 0, so no handle is 0) tells a live object from an earlier occupant of the
// slot. Lookups check the generation and the kind, so a stale handle or a handle of another
// kind finds nothing and the call "does not fit the handle": it has no effect.
//
// Create and Destroy are O(1): free slots form a FIFO list (first freed, first reused, which
// spreads reuse over all free slots and keeps a stale handle stale for long). Slots live in
// chunks of 1024 allocated when the live objects outgrow the chunks so far, so making and
// deleting pens and brushes allocates nothing. At most 65536 objects live at once (Win32's
// own per-process GDI limit is 65536 too); beyond that creation fails with handle 0.
//
// The table has no lock: it belongs to the thread that first used it, as the windows belong
// to the program's thread. A call from another thread is a run-time error (216) at that
// call, after a line that says so, not a corrupted table found later somewhere else.
#pragma once

#include <pthread.h>

#include <array>
#include <cstdint>
#include <memory>

#include "platform/win32/gdi/changed_rows.hpp"
#include "platform/win32/types.hpp"

namespace win32::detail {

struct FontInstance;

enum class Kind : std::uint8_t { kFree, kDC, kBitmap, kPen, kBrush, kFont, kWindow };
enum class DcKind : std::uint8_t { kMemory, kWindow, kScreen };

struct DcData {
  DcKind kind;
  HWND hwnd;      // window and screen contexts: the window (0 for the screen)
  HBITMAP bitmap; // memory contexts: the selected bitmap (the stock empty bitmap at first)
  HPEN pen;
  HBRUSH brush;
  HFONT font;
  COLORREF text_color;
  COLORREF bk_color;
  std::int32_t bk_mode;
};

struct BitmapData {
  std::uint32_t* pixels;  // owned (new[]), 0x00RRGGBB; null for 0 x 0
  std::int32_t width;
  std::int32_t height;
  HDC selected_in;        // the one memory context it is selected into, or 0
  ChangedRows* changes;   // owned; null for 0 x 0
};

struct PenData {
  COLORREF color;
  bool null;
};

struct BrushData {
  COLORREF color;
  bool null;
};

struct FontData {
  const FontInstance* instance;  // null: the default font, resolved when first used
};

struct WindowData {
  void* window;
  PresentedCopy presented;  // the last copy that filled its client surface
};

struct Object {
  Kind kind;
  bool stock;  // stock objects are never deleted
  std::uint16_t generation;
  std::uint32_t next_free;
  union {
    DcData dc;
    BitmapData bitmap;
    PenData pen;
    BrushData brush;
    FontData font;
    WindowData window;
  };
};

class HandleTable {
 public:
  HandleTable();
  ~HandleTable();  // frees the pixels of the bitmaps still alive
  HandleTable(const HandleTable&) = delete;
  HandleTable& operator=(const HandleTable&) = delete;

  // A new object of `kind` (its data zeroed); 0 when the table is full.
  HANDLE Create(Kind kind, Object** object);
  // The live object of `kind` named by `handle`, or nullptr.
  Object* Find(HANDLE handle, Kind kind) {
    Object* o = Slot(handle);
    return o != nullptr && o->kind == kind ? o : nullptr;
  }
  Object* FindAny(HANDLE handle) {
    Object* o = Slot(handle);
    return o != nullptr && o->kind != Kind::kFree ? o : nullptr;
  }
  // Frees the slot (the caller has released what the object owned).
  void Destroy(HANDLE handle);

  HANDLE Stock(std::int32_t index) const {
    return index >= 0 && index < kStockCount ? stock_[static_cast<std::size_t>(index)] : 0;
  }
  HBITMAP EmptyBitmap() const { return empty_bitmap_; }
  std::uint32_t LiveCount() const { return live_; }
  bool OnOwnerThread() const { return pthread_equal(owner_, pthread_self()) != 0; }

  static constexpr std::uint32_t kChunkSize = 1024;
  static constexpr std::uint32_t kChunks = 64;
  static constexpr std::int32_t kStockCount = 20;

 private:
  Object* Slot(HANDLE handle) {
    const std::uint32_t index = handle & 0xFFFFu;
    Object* chunk = chunks_[index / kChunkSize].get();
    if (chunk == nullptr) return nullptr;
    Object* o = &chunk[index % kChunkSize];
    return o->generation == (handle >> 16) ? o : nullptr;
  }
  bool Grow();
  HANDLE MakeStock(Kind kind, Object** object);

  std::array<std::unique_ptr<Object[]>, kChunks> chunks_{};
  static constexpr std::uint32_t kNone = 0xFFFFFFFFu;
  std::uint32_t free_head_ = kNone;
  std::uint32_t free_tail_ = kNone;
  std::uint32_t chunk_count_ = 0;
  std::uint32_t live_ = 0;
  std::array<HANDLE, kStockCount> stock_{};
  HBITMAP empty_bitmap_ = 0;
  pthread_t owner_ = pthread_self();
};

// Ends the program: a drawing call came from a thread that does not own the table.
[[noreturn]] void DrawingFromAnotherThread();

// The process's one table (built on first use, with the stock objects), for its owner.
inline HandleTable& Table() {
  static HandleTable table;
  if (!table.OnOwnerThread()) [[unlikely]]
    DrawingFromAnotherThread();
  return table;
}

}  // namespace win32::detail
