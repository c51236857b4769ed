// The Graph window: one SDL window served on a thread of its own.
//
// The program thread writes pixels into a KeptSurface (one store per pixel, then a release
// store of `changed`); the window thread presents the kept copy when something changed, at
// most once per display refresh, and repaints from it when the window is exposed or resized.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

namespace graph {

enum class WindowMode { kMaximised, k800x600 };

struct KeptSurface {
  int width = 0;
  int height = 0;
  std::unique_ptr<std::uint32_t[]> pixels;  // 0x00RRGGBB, row after row
  std::atomic<bool> changed{false};
  std::atomic<bool> closed_by_user{false};
};

class GraphWindow {
 public:
  GraphWindow() = default;
  GraphWindow(const GraphWindow&) = delete;
  GraphWindow& operator=(const GraphWindow&) = delete;
  ~GraphWindow() { Close(); }

  // Starts the window thread and returns once the window is shown (kGrOk, `surface` sized
  // and black) or known to be unavailable (an error code; the thread has ended).
  std::int16_t Open(WindowMode mode, KeptSurface& surface);

  // Asks the window thread to close the window and waits until it has ended.
  void Close();

 private:
  std::thread thread_;
  std::atomic<bool> quit_{false};
};

}  // namespace graph
