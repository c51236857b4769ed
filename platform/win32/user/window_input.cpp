// Input as messages, whatever the backend: what a backend's pump reads from its window
// system becomes key, character and mouse messages here.
#include "platform/win32/user/window_system.hpp"

namespace win32::detail {

// Only queues the message, with no text yet. Text for the press must arrive through TextTyped
// before anything else is queued, because that looks at the newest message alone.
void WindowSystem::KeyPressed(HWND hwnd, const VirtualKey& key, bool down, bool repeat,
                              DWORD time) {
  QueuedMessage q;
  q.msg = MSG{hwnd, down ? WM_KEYDOWN : WM_KEYUP, static_cast<WPARAM>(key.vk),
              KeyLParam(key, down, repeat), time, pointer};
  queue.Push(q);
}

void WindowSystem::TextTyped(HWND hwnd, std::string_view ansi, bool of_last_key_press,
                             DWORD time) {
  QueuedMessage* key = queue.Newest();
  // The text joins the key-down only if that is still the newest message and belongs to the same
  // window; otherwise it is queued as characters below.
  if (of_last_key_press && key != nullptr && key->msg.message == WM_KEYDOWN &&
      key->msg.hwnd == hwnd) {
    // Text beyond the fixed room in the message is dropped.
    for (std::size_t i = 0; i < ansi.size() && key->text_length < key->text.size(); ++i)
      key->text[key->text_length++] = ansi[i];
    return;
  }
  for (const char c : ansi) {
    QueuedMessage q;
    // The cast through unsigned char keeps bytes above 0x7F positive: 0xE9 arrives as 0xE9, not
    // sign-extended.
    q.msg = MSG{hwnd, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)), 1, time,
                pointer};
    queue.Push(q);
  }
}

void WindowSystem::PointerMoved(HWND hwnd, POINT client, bool inside, WPARAM flags,
                                DWORD time) {
  if (inside)
    Send(hwnd, WM_SETCURSOR, static_cast<WPARAM>(hwnd),
         MAKELPARAM(HTCLIENT, static_cast<std::int32_t>(WM_MOUSEMOVE)));
  // WM_SETCURSOR ran the window procedure, which may have destroyed the window.
  if (Find(hwnd) == nullptr) return;
  QueuedMessage q;
  q.msg = MSG{hwnd, WM_MOUSEMOVE, flags, MAKELPARAM(client.x, client.y), time, pointer};
  QueuedMessage* newest = queue.Newest();
  // Only the newest message is replaced, so moves never cross a click: move, button down, move
  // stays three messages.
  if (newest != nullptr && newest->msg.message == WM_MOUSEMOVE && newest->msg.hwnd == hwnd) {
    *newest = q;
  } else {
    queue.Push(q);
  }
}

void WindowSystem::ButtonChanged(HWND hwnd, UINT message, WPARAM flags, POINT client,
                                 DWORD time) {
  QueuedMessage q;
  q.msg = MSG{hwnd, message, flags, MAKELPARAM(client.x, client.y), time, pointer};
  queue.Push(q);
}

}  // namespace win32::detail
