// The text of a number in a fixed field, written straight into its w columns
// (the caller reserves them): right-aligned, blanks before it, w asterisks
// when it does not fit.  Reals are rounded from their exact value to the
// shown digits, an exact tie to the even digit; NaN and infinities are
// written as the text that fits ("NaN", "Infinity", "Inf").
#pragma once

namespace qwl {

// Iw: a minus sign before a negative value, no plus sign.
void put_int_field(char* out, int w, int v);

// ESw.d and ESw.dEe (also Ew.d after 1P): one digit before the point, non-zero
// unless the value is 0; `e` exponent digits, 0 for the usual two.
void put_es_field(char* out, int w, int d, int e, float v);

// Ew.d and Ew.dEe without a scale: 0.ddd and the exponent one higher; the 0
// before the point is left out when only that makes it fit.  d >= 1.
void put_e_field(char* out, int w, int d, int e, float v);

// Fw.d: the integer digits, a point, d decimals; the point also when d = 0;
// the 0 of a magnitude below 1 is left out when only that makes it fit.
void put_f_field(char* out, int w, int d, float v);

}  // namespace qwl
