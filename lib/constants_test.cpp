#include "constants.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

namespace {

std::uint32_t bits(float x) { return std::bit_cast<std::uint32_t>(x); }

// The constants are folded at compile time from a literal; the formulas
// evaluated at run time by the maths library give the same values.
TEST(Constants, SameFloatsAsTheirFormulasAtRunTime) {
  volatile double one = 1.0;  // keeps the compiler from folding the calls below
  const float pi = static_cast<float>(4.0 * std::atan(one));
  EXPECT_EQ(qwl::pi_double, 4.0 * std::atan(one));
  EXPECT_EQ(bits(qwl::pi), bits(pi));
  EXPECT_EQ(bits(qwl::twopi), bits(static_cast<float>(8.0 * std::atan(one))));
  EXPECT_EQ(bits(qwl::d2r), bits(static_cast<float>(static_cast<double>(pi) / 180.0)));
}

}  // namespace
