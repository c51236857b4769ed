// What every public header of the libraries includes first: the language check, and the
// export macros. The shared libraries are compiled with hidden visibility, so a name is
// exported only when its declaration carries its library's macro:
//   GRAVITY_RUNTIME_API   libgravity-runtime (namespace rt)
//   GRAVITY_DISPLAY_API   libgravity-display (namespace display, and win32's user32.hpp)
//   GRAVITY_GRAPH_API     libgravity-graph   (namespace graph)
#pragma once

#if !defined(__cplusplus) || __cplusplus < 202002L
#error "The gravity libraries need C++20 or later: compile with -std=c++20 (the CMake \
targets gravity::display and gravity::graph and the pkg-config files add it)."
#endif

#if defined(__GNUC__) || defined(__clang__)
#define GRAVITY_EXPORT __attribute__((visibility("default")))
#else
#define GRAVITY_EXPORT
#endif

#define GRAVITY_RUNTIME_API GRAVITY_EXPORT
#define GRAVITY_DISPLAY_API GRAVITY_EXPORT
#define GRAVITY_GRAPH_API GRAVITY_EXPORT
