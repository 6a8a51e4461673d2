// Every one of the 2^32 floats through every real field kind that the
// suite's layouts write, against a reference built on to_chars of the same
// value (the exact digits, rounded from the exact float, ties to even).
// Not part of the tests: it runs for about an hour on three threads.
//
//   layout_allfloats_check [threads [count [first]]]   (a part: count floats from the bits first)
#include <atomic>
#include <bit>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "layout.h"
#include "real_field_kinds.h"

namespace {

using qwltest::RealFieldKind;
using qwltest::RealForm;
using Kind = RealFieldKind;
using Form = RealForm;

// The suite's real field kinds; "1P, Ew.d" is prepared as the same field as
// its "ESw.d" twin, so it is checked once, as the twin.
std::vector<Kind> kinds() {
  std::vector<Kind> k;
  for (const Kind& f : qwltest::kSuiteRealFields) {
    bool twin = false;
    for (const Kind& g : qwltest::kSuiteRealFields) {
      twin = twin || (std::strncmp(f.notation, "1P", 2) == 0 && std::strncmp(g.notation, "ES", 2) == 0 &&
                      f.w == g.w && f.d == g.d && f.e == g.e);
    }
    if (!twin) k.push_back(f);
  }
  return k;
}
const std::vector<Kind> kKinds = kinds();
constexpr int kMaxKinds = 64;

void right(char* out, int w, const char* t, int len) { qwltest::right_in_field(out, w, t, len); }

void special(char* out, float v, int w) {
  if (std::isnan(v)) return right(out, w, "NaN", 3);
  const bool neg = v < 0;
  if (w >= (neg ? 9 : 8)) return right(out, w, neg ? "-Infinity" : "Infinity", neg ? 9 : 8);
  right(out, w, neg ? "-Inf" : "Inf", neg ? 4 : 3);
}

// to_chars text of |v| with `prec` digits after the point, split at the 'e'.
struct Sci {
  char mant[16];  // D.DDD
  int len = 0;
  int exp = 0;
};
void sci(float a, int prec, Sci& s) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, a, std::chars_format::scientific, prec);
  const char* e = static_cast<const char*>(std::memchr(buf, 'e', static_cast<size_t>(r.ptr - buf)));
  s.len = static_cast<int>(e - buf);
  std::memcpy(s.mant, buf, static_cast<size_t>(s.len));
  std::from_chars(e + (e[1] == '+' ? 2 : 1), r.ptr, s.exp);
}

// "E", the sign and the exponent in e digits (0: two) appended at t[n]; false when it needs more.
bool exponent(char* t, int& n, int x, int e) {
  const int ed = e > 0 ? e : 2;
  char digits[16];
  const int nd = static_cast<int>(std::to_chars(digits, digits + 16, x < 0 ? -x : x).ptr - digits);
  if (nd > ed) return false;
  t[n++] = 'E';
  t[n++] = x < 0 ? '-' : '+';
  for (int i = nd; i < ed; ++i) t[n++] = '0';
  std::memcpy(t + n, digits, static_cast<size_t>(nd));
  n += nd;
  return true;
}

void ref_es(char* out, const Sci& s, bool neg, const Kind& k) {
  char t[64];
  int n = 0;
  if (neg) t[n++] = '-';
  std::memcpy(t + n, s.mant, static_cast<size_t>(s.len));
  n += s.len;
  if (k.d == 0) t[n++] = '.';
  if (!exponent(t, n, s.exp, k.e)) return right(out, k.w, "", k.w + 1);
  right(out, k.w, t, n);
}

void ref_e0(char* out, const Sci& s, bool neg, bool zero, const Kind& k) {
  char t[64];
  int n = 0;
  if (neg) t[n++] = '-';
  t[n++] = '0';
  t[n++] = '.';
  for (int i = 0; i < s.len; ++i) {
    if (s.mant[i] != '.') t[n++] = s.mant[i];
  }
  if (!exponent(t, n, zero ? 0 : s.exp + 1, k.e)) return right(out, k.w, "", k.w + 1);
  const char* from = t;
  if (n > k.w) {  // without the 0 before the point
    std::memmove(t + (neg ? 1 : 0), t + (neg ? 2 : 1), static_cast<size_t>(n - (neg ? 2 : 1)));
    --n;
  }
  right(out, k.w, from, n);
}

// to_chars fixed text of |v| with d decimals (the point added when d = 0).
struct Fixed {
  char text[80];
  int len = 0;
};
void fixed(float a, int d, Fixed& f) {
  if (a < 4e-8f) {  // below half of 10^-7: 0 in every suite F field
    f.text[0] = '0';
    f.text[1] = '.';
    std::memset(f.text + 2, '0', static_cast<size_t>(d));
    f.len = d + 2;
    return;
  }
  f.len = static_cast<int>(std::to_chars(f.text, f.text + sizeof f.text, a, std::chars_format::fixed, d).ptr - f.text);
  if (d == 0) f.text[f.len++] = '.';
}

void ref_f(char* out, const Fixed& f, float a, bool neg, const Kind& k) {
  if (a >= 1e12f) return right(out, k.w, "", k.w + 1);  // wider than every suite field
  char t[96];
  int n = 0;
  if (neg) t[n++] = '-';
  std::memcpy(t + n, f.text, static_cast<size_t>(f.len));
  n += f.len;
  const int z = neg ? 1 : 0;
  if (n > k.w && k.d > 0 && t[z] == '0') {
    std::memmove(t + z, t + z + 1, static_cast<size_t>(n - z - 1));
    --n;
  }
  right(out, k.w, t, n);
}

std::mutex g_report;
std::atomic<unsigned long long> g_failures{0};
unsigned long long g_kind_failures[kMaxKinds];

void check_range(std::uint64_t from, std::uint64_t to) {
  std::vector<qwl::Layout> layouts;
  std::vector<std::string> cells;
  for (const Kind& k : kKinds) {
    layouts.emplace_back(k.notation);
    cells.emplace_back(static_cast<size_t>(k.w), ' ');
  }
  unsigned long long local[kMaxKinds] = {};
  const int nkinds = static_cast<int>(kKinds.size());
  Sci by_prec[10];
  Fixed by_dec[10];
  char ref[64];
  for (std::uint64_t b = from; b < to; ++b) {
    float v = std::bit_cast<float>(static_cast<std::uint32_t>(b));
    const bool finite = std::isfinite(v);
    if (v == 0.0f) v = 0.0f;  // no sign for a negative zero
    const bool neg = std::signbit(v);
    const float a = std::fabs(v);
    if (finite) {
      for (int p = 3; p <= 8; ++p) sci(a, p, by_prec[p]);
      if (a < 1e12f) {
        for (int d : {1, 2, 3, 4, 7}) fixed(a, d, by_dec[d]);
      }
    }
    for (int i = 0; i < nkinds; ++i) {
      const Kind& k = kKinds[static_cast<size_t>(i)];
      if (!finite) special(ref, v, k.w);
      else if (k.form == Form::ES) ref_es(ref, by_prec[k.d], neg, k);
      else if (k.form == Form::E0) ref_e0(ref, by_prec[k.d - 1], neg, a == 0.0f, k);
      else ref_f(ref, by_dec[k.d], a, neg, k);
      ref[k.w] = '\0';
      std::string& cell = cells[static_cast<size_t>(i)];
      qwl::format_cell(cell, layouts[static_cast<size_t>(i)], std::bit_cast<float>(static_cast<std::uint32_t>(b)));
      if (std::memcmp(cell.data(), ref, static_cast<size_t>(k.w)) != 0) {
        if (++local[i] <= 3) {
          std::lock_guard<std::mutex> lock(g_report);
          std::printf("MISMATCH %s of %a (bits %08llx): got \"%s\", want \"%s\"\n", k.notation,
                      static_cast<double>(v), static_cast<unsigned long long>(b), cell.c_str(), ref);
        }
      }
    }
  }
  std::lock_guard<std::mutex> lock(g_report);
  for (int i = 0; i < nkinds; ++i) {
    g_kind_failures[i] += local[i];
    g_failures += local[i];
  }
}

}  // namespace

int main(int argc, char** argv) {
  const int threads = argc > 1 ? std::atoi(argv[1]) : 4;
  const auto t0 = std::chrono::steady_clock::now();
  const std::uint64_t total = argc > 2 ? std::strtoull(argv[2], nullptr, 0) : 1ULL << 32;
  const std::uint64_t first = argc > 3 ? std::strtoull(argv[3], nullptr, 0) : 0;
  std::vector<std::thread> pool;
  for (int t = 0; t < threads; ++t) {
    pool.emplace_back(check_range, first + total * static_cast<std::uint64_t>(t) / static_cast<std::uint64_t>(threads),
                      first + total * static_cast<std::uint64_t>(t + 1) / static_cast<std::uint64_t>(threads));
  }
  for (auto& th : pool) th.join();
  const double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  const int nkinds = static_cast<int>(kKinds.size());
  for (int i = 0; i < nkinds; ++i) {
    std::printf("%-12s %llu mismatches\n", kKinds[static_cast<size_t>(i)].notation, g_kind_failures[i]);
  }
  std::printf("%llu floats x %d field kinds checked in %.0f s: %llu mismatches\n",
              static_cast<unsigned long long>(total), nkinds, secs, g_failures.load());
  return g_failures == 0 ? 0 : 1;
}
