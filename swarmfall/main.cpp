// swarmfall: 256 bodies fall together from a lattice, drawn as white discs with the frame
// rate in the corner; Escape ends it.
#include "platform/simd/settings.hpp"
#include "runtime/program.hpp"
#include "swarmfall/display_library.hpp"
#include "swarmfall/program.hpp"

int main() {
  rt::StartProgram();
  simd::CheckSettings();  // a bad GRAVITY_SIMD or GRAVITY_THREADS ends it here
  swarmfall::DisplayLibrary library;
  swarmfall::Run(library);
  return 0;
}
