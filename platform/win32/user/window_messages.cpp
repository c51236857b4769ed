// The message functions, whatever the backend: PeekMessageA, TranslateMessage,
// DispatchMessageA, and PostMessageA / SendMessageA from any thread.
#include "platform/win32/user/window_system.hpp"

namespace win32 {
namespace detail {

// Runs on the program's thread. A sent message goes straight into the window procedure and its
// result back through the inbox; a posted one joins the queue, where Post stamps it with the time
// and pointer of delivery.
void WindowSystem::DeliverMail() {
  inbox.Deliver([&](const MSG& m) { return Send(m.hwnd, m.message, m.wParam, m.lParam); },
                [&](const MSG& m) {
                  // The window may have been destroyed since the other thread posted.
                  if (Find(m.hwnd) != nullptr) Post(m.hwnd, m.message, m.wParam, m.lParam);
                });
}

bool WindowSystem::Post(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  QueuedMessage q;
  q.msg = MSG{hwnd, message, wparam, lparam, Ticks(), pointer};
  return queue.Push(q);
}

}  // namespace detail

using detail::WindowSystem;

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove) {
  WindowSystem& ws = WindowSystem::Get();
  if (msg == nullptr || !ws.OnProgramThread()) return FALSE;
  if (ws.inbox.HasMail()) ws.DeliverMail();
  ws.PumpIfDue();
  // Checked only now because delivering mail can run window procedures, and one of them may have
  // destroyed this window.
  if (hwnd != 0 && ws.Find(hwnd) == nullptr) return FALSE;
  detail::QueuedMessage q;
  if (!ws.queue.Take(detail::MessageFilter{hwnd, filter_min, filter_max},
                     (remove & PM_REMOVE) != 0, q))
    return FALSE;
  *msg = q.msg;
  // MSG has no room for the typed text, so the whole queued message is kept for TranslateMessage.
  // This happens on a plain peek too.
  if (q.msg.message == WM_KEYDOWN) ws.last_key_down = q;
  return TRUE;
}

BOOL TranslateMessage(const MSG* msg) {
  if (msg == nullptr) return FALSE;
  if (msg->message == WM_KEYUP) return TRUE;
  if (msg->message != WM_KEYDOWN) return FALSE;
  WindowSystem& ws = WindowSystem::Get();
  const MSG& key = ws.last_key_down.msg;
  // Everything but the pointer position must match. For an older or altered key-down the answer is
  // still TRUE, but no characters are queued, since the stored text belongs to another press.
  const bool same = key.hwnd == msg->hwnd && key.message == msg->message &&
                    key.wParam == msg->wParam && key.lParam == msg->lParam &&
                    key.time == msg->time;
  if (!same || !ws.OnProgramThread()) return TRUE;
  for (const char c : ws.last_key_down.Text()) {
    detail::QueuedMessage q;
    q.msg = MSG{msg->hwnd, WM_CHAR, static_cast<WPARAM>(static_cast<unsigned char>(c)),
                msg->lParam, msg->time, msg->pt};
    // The characters go through the queue, so the program gets them from later PeekMessageA calls,
    // carrying the key's own lParam and time.
    ws.queue.Push(q);
  }
  return TRUE;
}

LRESULT DispatchMessageA(const MSG* msg) {
  WindowSystem& ws = WindowSystem::Get();
  if (msg == nullptr || !ws.OnProgramThread()) return 0;
  return ws.Send(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  WindowSystem& ws = WindowSystem::Get();
  if (hwnd == 0) return FALSE;
  // Window records belong to the program's thread, so from another thread the handle is not looked
  // up here. TRUE then means only that the inbox took the message; DeliverMail drops it if the
  // window is gone.
  if (!ws.OnProgramThread())
    return ws.inbox.Post(MSG{hwnd, message, wparam, lparam, 0, POINT{0, 0}}) ? TRUE : FALSE;
  if (ws.Find(hwnd) == nullptr) return FALSE;
  return ws.Post(hwnd, message, wparam, lparam) ? TRUE : FALSE;
}

LRESULT SendMessageA(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  WindowSystem& ws = WindowSystem::Get();
  // The zero time and position do not matter: a window procedure receives just the handle, message
  // and two parameters.
  if (!ws.OnProgramThread()) return ws.inbox.Send(MSG{hwnd, message, wparam, lparam, 0, POINT{0, 0}});
  return ws.Send(hwnd, message, wparam, lparam);
}

}  // namespace win32
