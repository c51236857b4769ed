// The Graph window in the browser: the kept surface is the picture the page draws on its
// canvas, once per display refresh when something was plotted (platform/web_page). The
// page's main thread plays the window thread, so nothing here runs on a thread of its own.
#include "platform/graph/graph_window.hpp"

#include "graph/graph.hpp"
#include "platform/web_page/page.hpp"

namespace graph {
namespace {

constexpr int kModeWidth = 800;
constexpr int kModeHeight = 600;

web_page::Picture shown_picture;
bool shown = false;

}  // namespace

std::int16_t GraphWindow::Open(WindowMode mode, KeptSurface& surface, std::string& why) {
  std::int32_t width = 0, height = 0;
  if (!web_page::ScreenSize(width, height)) {
    why = "the page has no screen to show it on";
    return kGrNotDetected;
  }
  if (mode == WindowMode::k800x600) {
    if (width < kModeWidth || height < kModeHeight) {
      why = TooSmallFor800x600(width, height);
      return kGrInvalidMode;
    }
    width = kModeWidth;
    height = kModeHeight;
  }
  surface.Resize(width, height);
  shown_picture = web_page::Picture{surface.pixels.get(), width, height, width, &surface.changed};
  surface.changed.store(true, std::memory_order_release);
  web_page::MarkWhileHidden(surface.halt, KeptSurface::kHidden);
  web_page::Show(shown_picture);
  shown = true;
  return kGrOk;
}

void GraphWindow::Close() {
  if (shown) web_page::Hide(shown_picture);
  shown = false;
}

void GraphWindow::SetTitle(std::string_view) {}  // the page's canvas has no title bar

void GraphWindow::RestWhileHidden() { web_page::RestWhileHidden(); }

#ifndef __EMSCRIPTEN_PTHREADS__
void GraphWindow::LookForPause() {
  plots_before_look_ = kPlotsBetweenLooks;
  web_page::YieldIfDue();
}
#endif

}  // namespace graph
