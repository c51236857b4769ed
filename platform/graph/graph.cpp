// The Graph platform's entry points over one GraphWindow.
#include "graph/graph.hpp"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/graph/graph_window.hpp"
#include "platform/graph/palette.hpp"
#include "runtime/fault.hpp"
#include "runtime/fp_traps.hpp"
#include "runtime/freeze.hpp"

namespace graph {
namespace {

// Never destroyed: no exit, on whatever thread, may free pixels that PutPixel still writes.
// (Static storage rather than the heap, so that PutPixel finds it without a pointer load.)
union ImmortalSurface {
  // Being constexpr, it lets the static object be initialised at compile time, before any dynamic
  // initialiser runs. A union does not destroy its members by itself, so the empty destructor
  // leaves kept alive.
  constexpr ImmortalSurface() : kept() {}
  ~ImmortalSurface() {}
  KeptSurface kept;
};
ImmortalSurface immortal;
KeptSurface& surface = immortal.kept;
GraphWindow window;
bool open = false;
std::int16_t last_result = kGrOk;
// Why no window is open, for the line before the not-in-graphics-mode report; empty when it
// has been said already.
std::string no_window_why = "InitGraph has not been called";

[[noreturn]] __attribute__((noinline)) void NotInGraphicsMode() {
  if (!no_window_why.empty())
    std::fprintf(stderr, "Error: no Graph window: %s\n", no_window_why.c_str());
  std::fputs("Error: Not in graphics mode (use InitGraph and test GraphResult afterwards)\n",
             stderr);
  std::fflush(stderr);
  std::exit(1);
}

void CloseOnFault() { CloseGraph(); }

}  // namespace

void InitGraph(std::int16_t& driver, std::int16_t& mode, std::string_view /*path*/) {
  CloseGraph();
  WindowMode wanted;
  if (driver == kDetect) {
    wanted = WindowMode::kMaximised;
  } else if (driver == kDriver256 && mode == kMode800x600) {
    wanted = WindowMode::k800x600;
  } else {
    last_result = kGrInvalidMode;
    no_window_why = "driver " + std::to_string(driver) + ", mode " + std::to_string(mode) +
                    " is not a mode of this platform";
    return;
  }
  surface.halt.store(0);
  {
    rt::FpTrapsMasked masked;
    last_result = window.Open(wanted, surface, no_window_why);
  }
  open = last_result == kGrOk;
  if (!open) return;
  driver = kDriver256;
  mode = wanted == WindowMode::kMaximised ? 0 : kMode800x600;
  rt::AddExitHook(CloseOnFault);
}

namespace {

[[gnu::always_inline]] inline void Plot(std::int16_t x, std::int16_t y, std::uint16_t colour) {
  if (const std::uint8_t halt = surface.halt.load(std::memory_order_relaxed)) [[unlikely]] {
    if ((halt & KeptSurface::kClosedByUser) != 0) return;
    window.RestWhileHidden();
  }
  GraphWindow::Plotted();
  if (static_cast<unsigned>(x) >= static_cast<unsigned>(surface.width) ||
      static_cast<unsigned>(y) >= static_cast<unsigned>(surface.height))
    return;
  surface.Plot(x, y, kVgaPalette[colour & 15u]);
}

}  // namespace

void PutPixel(std::int16_t x, std::int16_t y, std::uint16_t colour) {
  // A close by the user leaves open true, so later calls drop their pixel in Plot and still count
  // the frame instead of ending the program.
  if (!open) [[unlikely]]
    NotInGraphicsMode();
  Plot(x, y, colour);
  rt::CountFrame();
}

void SetWindowTitle(std::string_view title) {
  rt::FpTrapsMasked masked;
  window.SetTitle(title);
}

void CloseGraph() {
  if (!open) return;
  rt::RemoveExitHook(CloseOnFault);
  {
    rt::FpTrapsMasked masked;
    window.Close();
  }
  open = false;
  no_window_why = "CloseGraph has closed it";
}

// Reading does not reset the value; it stands until the next InitGraph.
std::int16_t GraphResult() { return last_result; }

}  // namespace graph
