/*
 * Allocates and recycles the slots behind handles, and fills in the stock objects. Create takes
 * the slot at the head of a free list threaded through next_free, Destroy returns it at the tail,
 * and Grow adds a chunk when the list has run out. free_head_ and free_tail_ must be kNone
 * together or both name free slots. Chunks are never moved or freed while the table lives, so an
 * Object pointer stays usable until its slot is destroyed.
 */
#include "platform/win32/gdi/handles.hpp"

#include <cstring>
#include <new>

#include "runtime/errors.hpp"
#include "runtime/fault.hpp"

namespace win32::detail {

// Reported at the drawing call that reached the table (this function's caller, with Table
// inlined into it).
__attribute__((noinline)) void DrawingFromAnotherThread() {
  // A return address points just past the call, so one byte less falls inside the call instruction
  // itself. Inlining this function would make it the address of some outer caller.
  rt::ReportFault(rt::kAccessViolation, static_cast<const char*>(__builtin_return_address(0)) - 1,
                  "a drawing call from a second thread: drawing objects belong to the thread "
                  "that made the first of them");
}

HandleTable::HandleTable() {
  Object* o = nullptr;
  const auto brush = [&](std::int32_t index, COLORREF color, bool null) {
    stock_[static_cast<std::size_t>(index)] = MakeStock(Kind::kBrush, &o);
    o->brush = BrushData{color, null};
  };
  const auto pen = [&](std::int32_t index, COLORREF color, bool null) {
    stock_[static_cast<std::size_t>(index)] = MakeStock(Kind::kPen, &o);
    o->pen = PenData{color, null};
  };
  brush(WHITE_BRUSH, 0xFFFFFF, false);
  brush(LTGRAY_BRUSH, 0xC0C0C0, false);
  brush(GRAY_BRUSH, 0x808080, false);
  brush(DKGRAY_BRUSH, 0x404040, false);
  brush(BLACK_BRUSH, 0x000000, false);
  brush(NULL_BRUSH, 0, true);
  pen(WHITE_PEN, 0xFFFFFF, false);
  pen(BLACK_PEN, 0x000000, false);
  pen(NULL_PEN, 0, true);
  // Every stock font (10 to 17) is the platform's default font.
  const HANDLE font = MakeStock(Kind::kFont, &o);
  o->font = FontData{nullptr};
  // All eight indexes share one handle and one slot.
  for (std::int32_t i = 10; i <= 17; ++i) stock_[static_cast<std::size_t>(i)] = font;
  // The bitmap a new memory context starts with: 0 x 0, selectable into any number of them.
  empty_bitmap_ = MakeStock(Kind::kBitmap, &o);
  o->bitmap = BitmapData{nullptr, 0, 0, 0, nullptr};
}

// Deleted bitmaps are passed over: their slots are kFree and DeleteObject has already released
// their memory.
HandleTable::~HandleTable() {
  for (std::uint32_t c = 0; c < chunk_count_; ++c)
    for (std::uint32_t i = 0; i < kChunkSize; ++i)
      if (Object& o = chunks_[c][i]; o.kind == Kind::kBitmap) {
        delete[] o.bitmap.pixels;
        delete o.bitmap.changes;
      }
}

// The flag is set after Create, which zeroes the slot. From then on Destroy ignores the handle.
HANDLE HandleTable::MakeStock(Kind kind, Object** object) {
  const HANDLE h = Create(kind, object);
  (*object)->stock = true;
  return h;
}

bool HandleTable::Grow() {
  // 64 chunks of 1024 slots use up the 65536 values of a 16-bit index.
  if (chunk_count_ == kChunks) return false;
  auto chunk = std::unique_ptr<Object[]>(new (std::nothrow) Object[kChunkSize]);
  if (!chunk) return false;
  // The second chunk has base 1024: its slots link 1024 to 1025 and so on up to 2047, which ends
  // the list with kNone.
  const std::uint32_t base = chunk_count_ * kChunkSize;
  for (std::uint32_t i = 0; i < kChunkSize; ++i) {
    Object& o = chunk[i];
    std::memset(static_cast<void*>(&o), 0, sizeof o);
    o.kind = Kind::kFree;
    o.generation = 1;
    o.next_free = i + 1 < kChunkSize ? base + i + 1 : kNone;
  }
  if (free_tail_ == kNone) {
    free_head_ = base;
  } else {
    chunks_[free_tail_ / kChunkSize][free_tail_ % kChunkSize].next_free = base;
  }
  free_tail_ = base + kChunkSize - 1;
  chunks_[chunk_count_++] = std::move(chunk);
  return true;
}

HANDLE HandleTable::Create(Kind kind, Object** object) {
  if (free_head_ == kNone && !Grow()) {
    *object = nullptr;
    return 0;
  }
  const std::uint32_t index = free_head_;
  Object& o = chunks_[index / kChunkSize][index % kChunkSize];
  free_head_ = o.next_free;
  // Taking the last free slot must clear the tail as well. Otherwise Destroy would link the next
  // freed slot behind an occupied one, and Create would not find it.
  if (free_head_ == kNone) free_tail_ = kNone;
  // Saved across the memset, since the generation must carry on from the slot's earlier occupants
  // for their handles to stay stale.
  const std::uint16_t generation = o.generation;
  std::memset(static_cast<void*>(&o), 0, sizeof o);
  o.kind = kind;
  o.generation = generation;
  o.next_free = kNone;
  ++live_;
  *object = &o;
  // Generation 3 in slot 5 gives 0x00030005.
  return (static_cast<HANDLE>(generation) << 16) | index;
}

void HandleTable::Destroy(HANDLE handle) {
  Object* o = FindAny(handle);
  if (o == nullptr || o->stock) return;
  const std::uint32_t index = handle & 0xFFFFu;
  o->kind = Kind::kFree;
  // Changing the generation on release makes old handles fail at once. After 0xFFFF it returns to
  // 1, skipping 0, so slot 0 can never yield the handle 0.
  o->generation = static_cast<std::uint16_t>(o->generation == 0xFFFF ? 1 : o->generation + 1);
  o->next_free = kNone;
  if (free_tail_ == kNone) {
    free_head_ = index;
  } else {
    chunks_[free_tail_ / kChunkSize][free_tail_ % kChunkSize].next_free = index;
  }
  free_tail_ = index;
  --live_;
}

}  // namespace win32::detail
