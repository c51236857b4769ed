// swarmfall: 256 bodies fall together from a lattice, drawn as white discs with the frame
// rate in the corner; Escape ends it.
#include "runtime/program.hpp"
#include "swarmfall/display_library.hpp"
#include "swarmfall/program.hpp"

int main() {
  rt::StartProgram();
  swarmfall::DisplayLibrary library;
  swarmfall::Run(library);
  return 0;
}
