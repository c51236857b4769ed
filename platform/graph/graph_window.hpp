// The Graph window: one SDL window served on a thread of its own.
//
// The program thread plots into a KeptSurface (kept_surface.hpp); the window thread
// presents it when something changed, at most once per display refresh, and repaints from
// it when the window is exposed or resized. While nothing changes the thread sleeps: it
// wakes for window events, to close, and a few times a second to look for new pixels.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "platform/graph/kept_surface.hpp"

namespace graph {

enum class WindowMode { kMaximised, k800x600 };

// Why the 800 x 600 window does not fit a screen with `width` x `height` pixels to spare.
inline std::string TooSmallFor800x600(int width, int height) {
  return "the screen, " + std::to_string(width) + " x " + std::to_string(height) +
         " pixels usable, is too small for the 800 x 600 window";
}

class GraphWindow {
 public:
  GraphWindow() = default;
  GraphWindow(const GraphWindow&) = delete;
  GraphWindow& operator=(const GraphWindow&) = delete;
  ~GraphWindow() { Close(); }

  // Starts the window thread and returns once the window is shown (kGrOk, `surface` sized
  // and black) or known to be unavailable (an error code; the thread has ended). Then `why`
  // says what stood in the way, in words for a user, or is empty when that has been said on
  // stderr already.
  std::int16_t Open(WindowMode mode, KeptSurface& surface, std::string& why);

  // Asks the window thread to close the window and waits until it has ended.
  void Close();
  // The title (UTF-8) of the open window, and of the windows opened after.
  void SetTitle(std::string_view title);
  // Program's thread, when the surface says kHidden: returns once the window can be seen
  // again (at once where windows are never hidden so).
  void RestWhileHidden();

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // Program's thread, at each plot. Without threads the program runs on the page's own
  // thread, which draws the canvas and takes input only while the program pauses: every
  // kPlotsBetweenLooks plots it asks whether a pause is due (reading the clock costs far
  // more than a plot, so not at every one).
  static void Plotted() {
    if (--plots_before_look_ == 0) [[unlikely]] LookForPause();
  }
#else
  static void Plotted() {}  // the window is served beside the program's thread
#endif

  // What the window thread and the program's thread share: the request to quit, whether SDL
  // is up to carry a wake-up event to the sleeping window thread, and the title.
  struct Control {
    std::atomic<bool> quit{false};
    std::mutex wake_lock;
    bool can_wake = false;                           // guarded by wake_lock
    std::string title = "Graph window application";  // guarded by wake_lock
    bool title_changed = false;                      // guarded by wake_lock
  };

 private:
  void WakeWindowThread();  // with wake_lock held

#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  static constexpr int kPlotsBetweenLooks = 4096;
  static void LookForPause();
  static inline int plots_before_look_ = kPlotsBetweenLooks;
#endif
  std::thread thread_;
  Control control_;
};

}  // namespace graph
