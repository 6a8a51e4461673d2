#include "real_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace qwl {

namespace {

// Decimal digits in pairs, "00" to "99".
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

constexpr std::uint32_t kU32Pow10[] = {1,      10,      100,      1000,      10000,
                                       100000, 1000000, 10000000, 100000000, 1000000000};

// 10^s as the nearest double, s from -40 to 60.
constexpr int kPowMin = -40;
constexpr double kPow10[] = {1e-40, 1e-39, 1e-38, 1e-37, 1e-36, 1e-35, 1e-34, 1e-33, 1e-32, 1e-31, 1e-30, 1e-29, 1e-28, 1e-27, 1e-26, 1e-25, 1e-24, 1e-23, 1e-22, 1e-21, 1e-20, 1e-19, 1e-18, 1e-17, 1e-16, 1e-15, 1e-14, 1e-13, 1e-12, 1e-11, 1e-10, 1e-9, 1e-8, 1e-7, 1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 1e-1, 1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28, 1e29, 1e30, 1e31, 1e32, 1e33, 1e34, 1e35, 1e36, 1e37, 1e38, 1e39, 1e40, 1e41, 1e42, 1e43, 1e44, 1e45, 1e46, 1e47, 1e48, 1e49, 1e50, 1e51, 1e52, 1e53, 1e54, 1e55, 1e56, 1e57, 1e58, 1e59, 1e60};

double pow10(int s) { return kPow10[s - kPowMin]; }

// Writes the `count` low decimal digits of n so that they end just before `end`.
void put_digits(char* end, std::uint64_t n, int count) {
  while (count >= 2) {
    end -= 2;
    std::memcpy(end, kPairs + 2 * (n % 100), 2);
    n /= 100;
    count -= 2;
  }
  if (count > 0) *--end = static_cast<char>('0' + n % 10);
}

// The same for n < 2^32, the digit pairs computed side by side.
inline void put_digits32(char* end, std::uint32_t n, int count) {
  while (count >= 4) {
    const std::uint32_t lo = n % 10000;
    n /= 10000;
    std::memcpy(end - 2, kPairs + 2 * (lo % 100), 2);
    std::memcpy(end - 4, kPairs + 2 * (lo / 100), 2);
    end -= 4;
    count -= 4;
  }
  if (count >= 2) {
    end -= 2;
    std::memcpy(end, kPairs + 2 * (n % 100), 2);
    n /= 100;
    count -= 2;
  }
  if (count > 0) *--end = static_cast<char>('0' + n % 10);
}

int digit_count(std::uint32_t n) {
  int c = 1;
  while (c < 10 && n >= kU32Pow10[c]) ++c;
  return c;
}

void stars(char* out, int w) { std::memset(out, '*', static_cast<size_t>(w)); }

// n blanks at p; the few of a usual field without a call.
inline void blanks(char* p, int n) {
  if (n > 4) return static_cast<void>(std::memset(p, ' ', static_cast<size_t>(n)));
  if (n > 0) p[0] = ' ';
  if (n > 1) p[1] = ' ';
  if (n > 2) p[2] = ' ';
  if (n > 3) p[3] = ' ';
}

// Writes `text` right-aligned in w columns, or w asterisks when it is longer.
void put_right(char* out, int w, const char* text, int len) {
  if (len > w) return stars(out, w);
  std::memset(out, ' ', static_cast<size_t>(w - len));
  std::memcpy(out + (w - len), text, static_cast<size_t>(len));
}

// Not-a-number and infinities: the text that fits, right-aligned.
inline bool put_special(char* out, int w, float v) {
  if (std::isfinite(v)) [[likely]] return false;
  if (std::isnan(v)) {
    put_right(out, w, "NaN", 3);
    return true;
  }
  const bool neg = v < 0;
  if (w >= (neg ? 9 : 8)) put_right(out, w, neg ? "-Infinity" : "Infinity", neg ? 9 : 8);
  else put_right(out, w, neg ? "-Inf" : "Inf", neg ? 4 : 3);
  return true;
}

// Rounds 0 <= x < 2^53 to the nearest integer when x (known to a relative
// error well below 2^-49) is not so near a tie that the error could decide.
bool round_clear(double x, std::uint64_t& n) {
  const auto t = static_cast<std::int64_t>(x);
  const double frac = x - static_cast<double>(t);  // exact: t <= x < t + 1 <= 2t, or t = 0
  if (std::fabs(frac - 0.5) <= x * 0x1p-49) [[unlikely]] return false;
  n = static_cast<std::uint64_t>(t) + (frac > 0.5);
  return true;
}

// The p significant digits (1 <= p <= 9) of a finite a > 0, rounded, and the
// power of ten of the first: a ~ n x 10^(k - p + 1), 10^(p-1) <= n < 10^p.
// False near a tie, where the product in double cannot decide.
bool digits_fast(float a, int p, std::uint32_t& n, int& k) {
  const double x0 = a;
  const int e2 = static_cast<int>((std::bit_cast<std::uint64_t>(x0) >> 52) & 0x7ff) - 1023;
  k = (e2 * 315653) >> 20;  // floor(e2 log10 2) <= floor(log10 a) <= that + 1
  k += x0 * pow10(p - 1 - k) >= static_cast<double>(kU32Pow10[p]);
  const double x = x0 * pow10(p - 1 - k);
  std::uint64_t r = 0;
  if (!round_clear(x, r)) return false;
  if (r == kU32Pow10[p]) {  // rounded up to a new power of ten
    r = kU32Pow10[p - 1];
    ++k;
  }
  n = static_cast<std::uint32_t>(r);
  return true;
}

// The exact digits from to_chars: p digits into dig, the power of ten of the
// first returned.
[[gnu::noinline]] int digits_exact(float a, int p, char* dig) {
  char buf[1100];  // p <= 1001 digits, point and exponent
  const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, p - 1);
  dig[0] = buf[0];
  if (p > 1) std::memcpy(dig + 1, buf + 2, static_cast<size_t>(p - 1));
  const char* e = buf + (p > 1 ? p + 1 : 1);  // 'e'
  int k = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, k);
  return k;
}

// The p significant digits of a >= 0 at dig[0..p): the power of ten of the first.
int sig_digits(float a, int p, char* dig) {
  if (a == 0.0f) {
    std::memset(dig, '0', static_cast<size_t>(p));
    return 0;
  }
  std::uint32_t n = 0;
  int k = 0;
  if (p <= 9 && digits_fast(a, p, n, k)) {
    put_digits32(dig + p, n, p);
    return k;
  }
  return digits_exact(a, p, dig);
}

// "E", the sign and |k| in ed digits at q; false when |k| needs more.
bool put_exponent(char* q, int ed, int k) {
  const std::uint32_t ak = static_cast<std::uint32_t>(k < 0 ? -k : k);
  if (ed < 10 && ak >= kU32Pow10[ed]) return false;
  q[0] = 'E';
  q[1] = k < 0 ? '-' : '+';
  put_digits32(q + 2 + ed, ak, ed);
  return true;
}

}  // namespace

void put_int_field(char* out, int w, int v) {
  const bool neg = v < 0;
  const std::uint32_t a = neg ? 0u - static_cast<std::uint32_t>(v) : static_cast<std::uint32_t>(v);
  const int nd = digit_count(a);
  const int len = nd + neg;
  if (len > w) return stars(out, w);
  std::memset(out, ' ', static_cast<size_t>(w - len));
  if (neg) out[w - len] = '-';
  put_digits(out + w, a, nd);
}

void put_es_field(char* out, int w, int d, int e, float v) {
  if (put_special(out, w, v)) return;
  const bool neg = std::signbit(v) && v != 0.0f;
  const int p = d + 1;
  const int ed = e > 0 ? e : 2;
  const int len = neg + p + 3 + ed;  // [-]D.ddddE+xx
  if (len > w) return stars(out, w);
  blanks(out, w - len);
  char* q = out + (w - len);
  if (neg) *q++ = '-';
  // The digits one place to the right, then the first moved before the point.
  const int k = sig_digits(std::fabs(v), p, q + 1);
  q[0] = q[1];
  q[1] = '.';
  if (!put_exponent(q + p + 1, ed, k)) stars(out, w);
}

void put_e_field(char* out, int w, int d, int e, float v) {
  if (put_special(out, w, v)) return;
  const bool neg = std::signbit(v) && v != 0.0f;
  const int ed = e > 0 ? e : 2;
  int len = neg + d + 4 + ed;  // [-]0.ddddE+xx
  const bool drop0 = len > w && len - 1 <= w;  // the 0 before the point only where it fits
  if (drop0) --len;
  if (len > w) return stars(out, w);
  std::memset(out, ' ', static_cast<size_t>(w - len));
  char* q = out + (w - len);
  if (neg) *q++ = '-';
  if (!drop0) *q++ = '0';
  *q++ = '.';
  const float a = std::fabs(v);
  const int k = sig_digits(a, d, q);
  if (!put_exponent(q + d, ed, a == 0.0f ? 0 : k + 1)) stars(out, w);
}

void put_f_field(char* out, int w, int d, float v) {
  if (put_special(out, w, v)) return;
  const bool neg = std::signbit(v) && v != 0.0f;
  const double a = std::fabs(static_cast<double>(v));
  std::uint64_t n = 0;
  if (d <= 19 && a * pow10(d) < 1e15 && round_clear(a * pow10(d), n)) {
    // [-]int.frac: the integer digits (one 0 at least), the point, d decimals.
    const auto scale = static_cast<std::uint64_t>(pow10(d));  // exact up to 10^22
    const std::uint64_t ip = n / scale;
    const std::uint64_t fp = n % scale;
    int ni = 1;
    for (std::uint64_t t = ip; t >= 10; t /= 10) ++ni;
    int len = neg + ni + 1 + d;
    const bool drop0 = ip == 0 && d > 0 && len > w && len - 1 <= w;
    if (drop0) --len;
    if (len > w) return stars(out, w);
    std::memset(out, ' ', static_cast<size_t>(w - len));
    char* end = out + w;
    put_digits(end, fp, d);
    end -= d;
    *--end = '.';
    if (!drop0) {
      put_digits(end, ip, ni);
      end -= ni;
    }
    if (neg) *--end = '-';
    return;
  }
  // The exact digits from to_chars: a tie, a large value or many decimals.
  char buf[1100];  // 39 integer digits, the point and up to 1000 decimals
  auto r = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::fixed, d);
  int len = static_cast<int>(r.ptr - buf);
  if (d == 0) buf[len++] = '.';
  const bool drop0 = d > 0 && buf[0] == '0' && neg + len > w && neg + len - 1 <= w;
  const char* text = drop0 ? buf + 1 : buf;
  if (drop0) --len;
  if (neg + len > w) return stars(out, w);
  std::memset(out, ' ', static_cast<size_t>(w - len - neg));
  if (neg) out[w - len - 1] = '-';
  std::memcpy(out + (w - len), text, static_cast<size_t>(len));
}

}  // namespace qwl
