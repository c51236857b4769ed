// orrery: six bodies in space, 1000 sub-steps a frame, each plotted as one pixel a frame into
// a window that is never cleared, so the orbits show as dotted trails.
#include "orrery/display_library.hpp"
#include "orrery/program.hpp"
#include "platform/simd/settings.hpp"
#include "runtime/program.hpp"

int main() {
  rt::StartProgram();
  simd::CheckSettings();  // a bad GRAVITY_SIMD or GRAVITY_THREADS ends it here
  orrery::DisplayLibrary library;
  orrery::Run(library);
}
