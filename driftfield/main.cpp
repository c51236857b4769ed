// driftfield: 441 particles pull one another with a strength falling off as the inverse of
// their distance; every step the field is recentred and every particle erased and replotted
// in an 800 x 600 Graph window. It runs until the process is ended from outside.
#include <cstdint>

#include "driftfield/field.hpp"
#include "driftfield/step.hpp"
#include "graph/graph.hpp"
#include "program_support/command_line/command_line.hpp"
#include "program_support/random/seed.hpp"

namespace {

// Opens the Graph window in mode GM of the 256-colour driver; the outcome is not examined.
void InitDraw(std::int16_t GM) {
  std::int16_t GD = graph::kDriver256;
  graph::InitGraph(GD, GM, "");
}

}  // namespace

namespace {

const rt::HelpEntry kKeys[] = {{"Ctrl+C", "ends it (closing the window only hides the run)"}};
const rt::HelpEntry kEnvironment[] = {cli::kSeedEntry, cli::kSimdEntry, cli::kThreadsEntry,
                                       cli::kVideoDriverEntry};
const rt::ProgramHelp kHelp{
    "driftfield",
    "441 particles pull one another with a force that falls off as the inverse of their\n"
    "distance, recentred every step and replotted in red and blue in an 800 x 600 window.\n"
    "It runs until it is ended; a run seeded from the clock prints its seed on stderr.\n",
    kKeys, kEnvironment};

}  // namespace

int main(int argc, char** argv) {
  cli::StartProgram(argc, argv, kHelp);
  rnd::Generator random(rnd::ProgramSeed());  // a malformed GRAVITY_SEED ends it here
  InitDraw(graph::kMode800x600);
  driftfield::InitPoint(driftfield::P, random);
  for (;;) {
    driftfield::GoNext(driftfield::P, graph::PutPixel);
    rt::CheckFpFlags();
  }
}
