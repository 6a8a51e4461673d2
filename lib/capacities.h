// Capacities shared by the programs and the library.
#pragma once

namespace qwl {

inline constexpr int MLAYR = 10000;   // depth points or layers
inline constexpr int MNFREQS = 4000;  // frequencies

}  // namespace qwl
