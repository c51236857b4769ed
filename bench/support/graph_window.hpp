// For benchmarks that plot into a real Graph window: the window, opened on first use, and a
// benchmark main (graph_window_main.cpp) that closes it after the last benchmark.
#pragma once

#include <cstdint>

namespace bench {

// Opens the Graph window with `driver` and `mode` the first time; whether it is open. Run
// under an X server (make bench).
bool GraphWindowOpen(std::int16_t driver, std::int16_t mode);

}  // namespace bench
