// The page a program runs in, in the browser: the program's side of it. Internal to the
// browser backends of platform/win32, platform/graph and runtime.
//
// The program runs in a worker; the page's main thread plays the window thread (page.js):
// once per display refresh it draws the shown picture on the canvas if the picture changed,
// and it queues the keys and pointer events of the page for the program. All of it is shared
// memory, read and written with atomic operations on both sides:
//
//   Show(picture)    the page draws `picture` (which must live until Hide) from now on, its
//                    canvas sized to it; the program sets `changed` after drawing into it,
//                    the page clears it when it copies the pixels (so a frame presented
//                    twice between two refreshes is drawn once). Before that the program
//                    marks the rows it drew (MarkRows); the page copies only those, and
//                    the whole picture when its canvas is new.
//   Hide(picture)    lets the picture go: the page draws it one last time if it changed
//                    and never reads it again once Hide returns, so its memory may be freed
//                    right after. (The page's main thread does it while the caller waits.)
//   Presented()      counts a frame the program presented (shown or not), for the page's
//                    frame rate beside the frames it draws.
//   Progress(d, t)   d of t units of work done, for the page's progress bar: one relaxed
//                    store each, cheap enough for a loop to call once per batch.
//   TakeInput(e)     the page's next key or pointer event, oldest first.
//   WaitForEnter()   blocks until Enter has been pressed on the page once more than it has
//                    been waited for (presses before the wait count, like a typed-ahead line).
//   SetState(s)      tells the page what the program is doing: "running", "waiting", "paused".
//                    The page draws the shown picture's changes first (the caller waits), so
//                    what the page says goes with the picture the program has drawn so far.
//   ScreenSize(w, h) the area the page has for the program's window.
//   YieldIfDue()     without threads (the program on the page's thread), lets the page draw
//                    and deliver input if it has not for a while (10 ms); Presented(),
//                    Progress() and an empty TakeInput() call it. With threads: nothing.
//   RestWhileHidden() blocks while the page is hidden (a background tab, a minimised
//                    window), so that a hidden page's program spends nothing and goes on
//                    where it was once shown. Presented() and Progress() call it; a loop
//                    that calls neither (a Graph program's plotting) names a byte of its own
//                    with MarkWhileHidden(mark, bit), in which the page sets `bit` while it
//                    is hidden, and calls RestWhileHidden when it finds it set.
//   Sleep(ms)        the calling thread sleeps `ms` milliseconds; without threads through the
//                    page's pause, which lets the page go on and which a run the page stopped
//                    never leaves (nothing of the run outlives the stop).
#pragma once

#include <atomic>
#include <cstdint>

namespace web_page {

// A picture of 0x00RRGGBB pixels, row after row, `stride` pixels apart.
struct Picture {
  const std::uint32_t* pixels = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t stride = 0;
  std::atomic<bool>* changed = nullptr;
  // Rows [top, bottom) drawn since the page last copied them: top << 16 | bottom, and
  // kNoRows for none (both sides are below 32768). Null: every row, at every copy.
  std::atomic<std::uint32_t>* rows = nullptr;
  static constexpr std::uint32_t kNoRows = 0xFFFF0000u;
};

// Adds rows [top, bottom) to those the page copies at its next refresh.
void MarkRows(const Picture& picture, std::int32_t top, std::int32_t bottom);

enum class InputType : std::int32_t {
  kKeyDown = 1,
  kKeyUp = 2,
  kPointerMove = 3,
  kButtonDown = 4,
  kButtonUp = 5,
};

// One event of the page. Keys: `code` is the key's virtual-key code (the DOM's keyCode,
// which is the platform's virtual-key code), `scan` its set-1 scan code (0 when unknown),
// `character` the Unicode character it types (0: none), `repeat` whether it auto-repeats.
// Pointer: (x, y) in the canvas's pixels, `code` the button (0 left, 1 middle, 2 right, 3 and
// 4 the side buttons). `modifiers`: 1 Shift, 2 Ctrl, 4 Alt.
struct InputEvent {
  InputType type;
  std::int32_t code;
  std::int32_t scan;
  std::int32_t character;
  std::int32_t repeat;
  std::int32_t x;
  std::int32_t y;
  std::int32_t buttons;  // buttons down after the event: bit 0 left, 1 right, 2 middle, 3-4 side
  std::int32_t modifiers;
};

void Show(const Picture& picture);
void Hide(const Picture& picture);
void Presented();
void Progress(std::int32_t done, std::int32_t total);
bool TakeInput(InputEvent& event);
void WaitForEnter();
void SetState(const char* state);
bool ScreenSize(std::int32_t& width, std::int32_t& height);
void RestWhileHidden();
void YieldIfDue();
void Sleep(double milliseconds);
void MarkWhileHidden(std::atomic<std::uint8_t>& mark, std::uint8_t bit);

}  // namespace web_page
