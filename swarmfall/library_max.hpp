// The display library's Max, in the program's namespace until the program links the library.
// Same meaning: X when X > Y, otherwise Y (so Y on equality). To switch, delete this file and
// bring the library's Max into namespace swarmfall where this header is included.
#pragma once

#include <cstdint>

namespace swarmfall {

inline std::int32_t Max(std::int32_t X, std::int32_t Y) { return X > Y ? X : Y; }
inline double Max(double X, double Y) { return X > Y ? X : Y; }

}  // namespace swarmfall
