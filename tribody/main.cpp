// tribody: three bodies orbit one another; every step plots them and their centre of mass
// into a Graph window, so the orbits build up as trails. After the last step it waits for
// Enter, closes the window and ends.
#include <algorithm>
#include <cstdint>

#include "graph/graph.hpp"
#include "program_support/command_line/command_line.hpp"
#include "runtime/console.hpp"
#include "runtime/program.hpp"
#include "tribody/run_kernels.hpp"
#include "tribody/simulation.hpp"

namespace {

constexpr std::int32_t kCheckedBatch = 1 << 20;  // steps

const rt::HelpEntry kKeys[] = {{"Enter", "after the last step: closes the window and ends"},
                                {"Ctrl+C", "ends it at any time"}};
const rt::HelpEntry kEnvironment[] = {cli::kSimdEntry, cli::kVideoDriverEntry};
const rt::ProgramHelp kHelp{
    "tribody",
    "Three bodies in a plane orbit one another, plotted pixel by pixel in a window as\n"
    "large as the screen allows, so that their orbits build up as trails; the centre of\n"
    "mass is the white pixel. After 100,000,000 steps it waits for Enter on the console,\n"
    "then closes the window and ends.\n",
    kKeys, kEnvironment};

}  // namespace

int main(int argc, char** argv) {
  cli::StartProgram(argc, argv, kHelp);
  tribody::Init();
  std::int16_t GD = 0;
  std::int16_t GM = 0;
  graph::InitGraph(GD, GM, "");
  // Where no floating-point error traps, in batches, each followed by the check of the flags;
  // elsewhere in one run.
  const std::int32_t batch = rt::fp_flags_checked ? kCheckedBatch : tribody::kSteps;
  for (std::int32_t done = 0; done < tribody::kSteps; done += batch) {
    tribody::Run(std::min(batch, tribody::kSteps - done), graph::PutPixel);
    rt::CheckFpFlags();
  }
  rt::ReadLine();
  graph::CloseGraph();
  return 0;
}
