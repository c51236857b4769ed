// tribody: three bodies orbit one another; every step plots them and their centre of mass
// into a Graph window, so the orbits build up as trails. After the last step it waits for
// Enter, closes the window and ends.
#include <algorithm>
#include <cstdint>

#include "graph/graph.hpp"
#include "platform/command_line/command_line.hpp"
#include "platform/simd/settings.hpp"
#include "runtime/console.hpp"
#include "runtime/program.hpp"
#include "tribody/run_kernels.hpp"
#include "tribody/simulation.hpp"

namespace {

constexpr std::int32_t kCheckedBatch = 1 << 20;  // steps

const cli::HelpEntry kKeys[] = {{"Enter", "after the last step: closes the window and ends"},
                                {"Ctrl+C", "ends it at any time"}};
const cli::HelpEntry kEnvironment[] = {cli::kSimdEntry, cli::kThreadsEntry,
                                       cli::kVideoDriverEntry};
const cli::ProgramHelp kHelp{
    "tribody",
    "Three bodies in a plane orbit one another, plotted pixel by pixel in a window as\n"
    "large as the screen allows, so that their orbits build up as trails; the centre of\n"
    "mass is the white pixel. After 100,000,000 steps it waits for Enter on the console,\n"
    "then closes the window and ends.\n",
    kKeys, kEnvironment};

}  // namespace

int main(int argc, char** argv) {
  cli::HandleArguments(argc, argv, kHelp);
  rt::StartProgram();
  simd::CheckSettings();  // a bad GRAVITY_SIMD or GRAVITY_THREADS ends it here
  tribody::Init();
  std::int16_t GD = 0;
  std::int16_t GM = 0;
  graph::InitGraph(GD, GM, "");
  // In batches, each followed by the check of the floating-point flags (where no trap is on).
  for (std::int32_t done = 0; done < tribody::kSteps; done += kCheckedBatch) {
    tribody::Run(std::min(kCheckedBatch, tribody::kSteps - done), graph::PutPixel);
    rt::CheckFpFlags();
  }
  rt::ReadLine();
  graph::CloseGraph();
  return 0;
}
