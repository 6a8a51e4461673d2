// Constants shared by the programs and the library, each as the single-precision
// value that the computations use.  Each keeps its own computation in double,
// rounded once to a float; the bits are pinned below.
#pragma once

#include <bit>
#include <cstdint>

namespace qwl {

// pi in double, as 4 atan(1) gives it (the constants test checks that it does).
// Written as a literal so that every compiler can fold it at compile time.
inline constexpr double pi_double = 3.141592653589793238462643383279502884;
// pi: 4 atan(1), rounded to a float.
inline constexpr float pi = static_cast<float>(pi_double);
// 2 pi taken whole as 8 atan(1) and rounded, not formed from the float pi.
inline constexpr float twopi = static_cast<float>(2.0 * pi_double);
// Degrees to radians: the float pi over 180, rounded to a float.
inline constexpr float d2r = static_cast<float>(static_cast<double>(pi) / 180.0);

static_assert(std::bit_cast<std::uint32_t>(pi) == 0x40490FDBu, "pi is 3.14159274");
static_assert(std::bit_cast<std::uint32_t>(twopi) == 0x40C90FDBu, "twopi is 6.28318548");
static_assert(std::bit_cast<std::uint32_t>(d2r) == 0x3C8EFA35u, "d2r is 0.0174532924");

}  // namespace qwl
