// orrery: six bodies in space, 1000 sub-steps a frame, each plotted as one pixel a frame into
// a window that is never cleared, so the orbits show as dotted trails.
#include "orrery/display_library.hpp"
#include "orrery/program.hpp"
#include "program_support/command_line/command_line.hpp"

namespace {

const rt::HelpEntry kKeys[] = {{"Ctrl+C", "ends it (it has no exit of its own)"}};
const rt::HelpEntry kEnvironment[] = {cli::kSimdEntry, cli::kVideoDriverEntry};
const rt::ProgramHelp kHelp{
    "orrery",
    "Six bodies in space, 1000 sub-steps a frame, each leaving one pixel a frame in an\n"
    "800 x 800 window that is never cleared, so the orbits show as dotted trails.\n",
    kKeys, kEnvironment};

}  // namespace

int main(int argc, char** argv) {
  cli::StartProgram(argc, argv, kHelp);
  orrery::DisplayLibrary library;
  orrery::Run(library);
}
