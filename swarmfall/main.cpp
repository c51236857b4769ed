// swarmfall: 256 bodies fall together from a lattice, drawn as white discs with the frame
// rate in the corner; Escape ends it.
#include "program_support/command_line/command_line.hpp"
#include "swarmfall/display_library.hpp"
#include "swarmfall/program.hpp"

namespace {

const rt::HelpEntry kKeys[] = {{"Escape", "ends it"},
                                {"Ctrl+C", "ends it (closing the window does not)"}};
const rt::HelpEntry kEnvironment[] = {cli::kSeedEntry, cli::kSimdEntry,
                                       cli::kVideoDriverEntry};
const rt::ProgramHelp kHelp{
    "swarmfall",
    "256 bodies fall together from a lattice, drawn as white discs in a 640 x 640 window\n"
    "with the frame rate; nothing paces the loop. A run seeded from the clock prints its\n"
    "seed on stderr.\n",
    kKeys, kEnvironment};

}  // namespace

int main(int argc, char** argv) {
  cli::StartProgram(argc, argv, kHelp);
  swarmfall::DisplayLibrary library;
  swarmfall::Run(library);
  return 0;
}
