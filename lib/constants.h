// Constants shared by the programs and the library, each as the single-precision
// value that the computations use.  Each keeps its own computation in double,
// rounded once to a float; the bits are pinned below.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

namespace qwl {

// pi: 4 atan(1), rounded to a float.
inline constexpr float pi = static_cast<float>(4.0 * std::atan(1.0));
// 2 pi taken whole as 8 atan(1) and rounded, not formed from the float pi.
inline constexpr float twopi = static_cast<float>(8.0 * std::atan(1.0));
// Degrees to radians: the float pi over 180, rounded to a float.
inline constexpr float d2r = static_cast<float>(static_cast<double>(pi) / 180.0);

static_assert(std::bit_cast<std::uint32_t>(pi) == 0x40490FDBu, "pi is 3.14159274");
static_assert(std::bit_cast<std::uint32_t>(twopi) == 0x40C90FDBu, "twopi is 6.28318548");
static_assert(std::bit_cast<std::uint32_t>(d2r) == 0x3C8EFA35u, "d2r is 0.0174532924");

}  // namespace qwl
