// Number parsing shared by the free-format and the fixed-field readers.
#pragma once

#include <string_view>

namespace qwl {

// A real: an optional sign, digits with an optional point and an optional
// exponent (E, D or a sign after the digits); without a point the last
// `implied` digits are decimals.  Blanks must already be removed.  Any number
// of digits is read at its value, rounded to the nearest float; a magnitude
// too small for a float reads as 0 (or its nearest subnormal), one too large
// for it is out of range.  `value` is set only when the form is ok.
enum class NumberForm { ok, not_a_number, out_of_range };
NumberForm parse_real(std::string_view token, int implied, float& value);

// What an out-of-range real was expected to be, for messages.
inline constexpr const char* kRealInRange = "a real number of magnitude at most 3.4028235E+38";

// An integer: an optional sign and digits, within the range of a 4-byte integer.
bool parse_int(std::string_view token, int& value);

}  // namespace qwl
