// lissajous: an example of the Graph library. It opens an 800 x 600 Graph window titled
// "lissajous" and plots a Lissajous figure point by point, turn after turn, each turn a
// little further on and in the next of the 15 colours that show on black; then it waits for
// Enter and closes the window.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <thread>

#include "graph/graph.hpp"
#include "runtime/checks.hpp"
#include "runtime/console.hpp"
#include "runtime/program.hpp"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr int kTurns = 60;
constexpr int kPointsPerTurn = 4000;

// One turn of x = sin(3t + phase), y = sin(2t), scaled to fill most of the surface; each
// turn's phase is a little further on.
void PlotTurn(int turn) {
  const double phase = kPi / 2 + turn * 0.05;
  for (int i = 0; i < kPointsPerTurn; ++i) {
    const double t = 2 * kPi * i / kPointsPerTurn;
    // Pixel coordinates are rounded (halves to even) and range-checked.
    const auto x = rt::RoundTo<std::int16_t>(400 + 350 * std::sin(3 * t + phase));
    const auto y = rt::RoundTo<std::int16_t>(300 + 250 * std::sin(2 * t));
    graph::PutPixel(x, y, static_cast<std::uint16_t>(1 + turn % 15));
  }
}

const rt::HelpEntry kKeys[] = {{"Enter", "when the figure is done: closes the window and ends"},
                               {"Ctrl+C", "ends it at any time"}};
const rt::HelpEntry kEnvironment[] = {
    {"SDL_VIDEODRIVER", "wayland or x11: the display to use (default: Wayland when present)"}};
const rt::ProgramHelp kHelp{
    "lissajous",
    "A Lissajous figure plotted point by point in an 800 x 600 Graph window, turn after\n"
    "turn in the next of 15 colours; then it waits for Enter on the console.\n",
    kKeys, kEnvironment};

}  // namespace

int main(int argc, char** argv) {
  rt::StartProgram(argc, argv, kHelp);
  graph::SetWindowTitle("lissajous");  // the title of the window InitGraph opens
  std::int16_t driver = graph::kDriver256;
  std::int16_t mode = graph::kMode800x600;
  graph::InitGraph(driver, mode, "");
  if (graph::GraphResult() != graph::kGrOk) {
    std::fputs("lissajous: no 800 x 600 Graph window on this display\n", stderr);
    return 1;
  }
  for (int turn = 0; turn < kTurns; ++turn) {
    PlotTurn(turn);
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // about three seconds
  }
  std::cout << "Press Enter to end." << std::endl;
  rt::ReadLine();  // Enter, on the console (in the browser: on the page)
  graph::CloseGraph();
}
