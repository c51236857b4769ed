// The orrery's program flow over the display library. `library` has the library's calls as
// members: those of screen.hpp, plus CreateWin(w, h, background) and IsNextMsg().
#pragma once

#include "orrery/screen.hpp"
#include "orrery/simulation.hpp"

namespace orrery {

// The window first, then the bodies, then frames for ever: each frame simulates, drains the
// events, then plots, so the starting positions are never plotted.
template <typename Library>
[[noreturn]] void Run(Library& library) {
  library.CreateWin(SZ, SZ, 0);
  SetBodies();
  for (;;) {
    RunSubSteps();
    while (library.IsNextMsg()) {
    }
    DrawAll(library);
  }
}

}  // namespace orrery
