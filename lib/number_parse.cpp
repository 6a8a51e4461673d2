#include "number_parse.h"

#include <charconv>
#include <system_error>

namespace qwl {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool parse_int(std::string_view t, int& value) {
  if (t.empty()) return false;
  size_t k = 0;
  bool neg = false;
  if (t[0] == '+' || t[0] == '-') {
    neg = t[0] == '-';
    k = 1;
  }
  if (k >= t.size()) return false;
  long long v = 0;
  for (; k < t.size(); ++k) {
    if (!is_digit(t[k])) return false;
    v = v * 10 + (t[k] - '0');
    if (v > 2147483648LL) return false;
  }
  if (neg) v = -v;
  if (v > 2147483647LL || v < -2147483648LL) return false;
  value = static_cast<int>(v);
  return true;
}

NumberForm parse_real(std::string_view t, int implied, float& value) {
  // [sign] digits [. digits] [exponent], taken as the integer of its
  // significant digits times a power of ten.  Past kMaxSig digits a sticky 1
  // stands for the rest: every midpoint between two floats has fewer
  // significant digits, so the value cut there and the value as written lie
  // on the same side of each midpoint and round to the same float.
  constexpr int kMaxSig = 120;
  char buf[kMaxSig + 32];
  int n = 0;            // significant digits kept in buf
  bool sticky = false;  // a non-zero digit dropped after them
  long long dexp = 0;   // power of ten of the last kept digit
  size_t k = 0;
  const bool neg = !t.empty() && t[0] == '-';
  if (!t.empty() && (t[0] == '+' || t[0] == '-')) k = 1;
  int ndig = 0;
  bool point = false;
  for (; k < t.size(); ++k) {
    const char c = t[k];
    if (is_digit(c)) {
      ++ndig;
      if (n == 0 && c == '0') {
        if (point) --dexp;  // a leading zero
      } else if (n < kMaxSig) {
        buf[n++] = c;
        if (point) --dexp;
      } else {
        sticky = sticky || c != '0';
        if (!point) ++dexp;
      }
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  if (ndig == 0) return NumberForm::not_a_number;
  long long expo = 0;
  if (k < t.size()) {
    char c = t[k];
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q') {
      if (++k >= t.size()) return NumberForm::not_a_number;  // "1.0E" is not a number
      c = t[k];
    }
    const bool eneg = c == '-';
    if (c == '+' || c == '-') ++k;
    if (k >= t.size()) return NumberForm::not_a_number;
    for (; k < t.size(); ++k) {
      if (!is_digit(t[k])) return NumberForm::not_a_number;
      if (expo < 1000000000LL) expo = expo * 10 + (t[k] - '0');  // saturates far beyond any float
    }
    if (eneg) expo = -expo;
  }
  if (!point) expo -= implied;
  if (n == 0) {  // all digits zero
    value = neg ? -0.0f : 0.0f;
    return NumberForm::ok;
  }
  long long e = dexp + expo;  // value = digits x 10^e
  const long long first = e + n - 1;  // power of ten of the first digit
  if (first > 38) return NumberForm::out_of_range;  // above 1E+39
  if (first < -46) {                               // below 1E-46: nearer to 0 than to any float
    value = neg ? -0.0f : 0.0f;
    return NumberForm::ok;
  }
  if (sticky) {
    buf[n++] = '1';
    --e;
  }
  buf[n++] = 'e';
  n = static_cast<int>(std::to_chars(buf + n, buf + sizeof buf, e).ptr - buf);
  float v = 0.0f;
  const auto r = std::from_chars(buf, buf + n, v);
  if (r.ec == std::errc::result_out_of_range) {
    if (first >= 0) return NumberForm::out_of_range;
    v = 0.0f;  // underflow: the nearest float is 0
  }
  value = neg ? -v : v;
  return NumberForm::ok;
}

}  // namespace qwl
