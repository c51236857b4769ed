// The swarm's program flow over the display library. `library` has the library's calls as
// members: those of screen.hpp, plus CreateWin(w, h, background), IsNextMsg(), IsKey(code).
#pragma once

#include "swarmfall/screen.hpp"
#include "swarmfall/simulation.hpp"

namespace swarmfall {

inline constexpr int kEscape = 27;

// The bodies are seeded before the window exists.
template <typename Library>
void Init(Library& library) {
  InitPl();
  library.CreateWin(SZ, SZ, 0);
}

// Frames until the event the pump leaves current is a press of Escape. The seeded state is
// never shown: each frame simulates first, drains the events, then draws.
template <typename Library>
void Run(Library& library) {
  Init(library);
  for (;;) {
    RunSubSteps();
    while (library.IsNextMsg()) {
    }
    DrawAll(library);
    if (library.IsKey(kEscape)) return;
  }
}

}  // namespace swarmfall
