// The real fields against a reference built on snprintf of the same value:
// the E, ES and F fields of the suite's layouts and a sweep of decimals and
// exponent widths, on a million values of a fixed seed and the edge values.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "layout.h"
#include "real_field_kinds.h"

namespace qwl {
namespace {

using Form = qwltest::RealForm;
struct Kind {
  std::string notation;
  Form form;
  int w, d, e;
};

void right(char* out, int w, const char* t, int len) { qwltest::right_in_field(out, w, t, len); }

// The field by snprintf into out[0, w): %E gives the digits and the
// exponent, %f the fixed form; '#' keeps the point with no decimals.
void reference(const Kind& k, float v, char* out) {
  if (v == 0.0f) v = 0.0f;  // no sign for a negative zero
  const double x = v;
  char t[128];
  if (k.form == Form::F) {
    if (std::fabs(x) >= std::pow(10.0, k.w)) return right(out, k.w, "", k.w + 1);  // more integer digits than columns
    int n = std::snprintf(t, sizeof t, "%#.*f", k.d, x);
    const int z = t[0] == '-' ? 1 : 0;
    if (n > k.w && k.d > 0 && t[z] == '0') {
      std::memmove(t + z, t + z + 1, static_cast<size_t>(n - z));
      --n;
    }
    return right(out, k.w, t, n);
  }
  // [-]D.DDDE(+|-)XX: as ES, or rebuilt as [-]0.DDDD with the exponent one higher.
  char* m = t + 2;
  const int n = std::snprintf(m, sizeof t - 2, "%#.*E", k.form == Form::ES ? k.d : k.d - 1, x);
  char* epos = std::strchr(m, 'E');
  int ex = std::atoi(epos + 1);
  int len = static_cast<int>(epos - m);
  (void)n;
  if (k.form == Form::E0) {
    if (v != 0.0f) ++ex;
    const int z = m[0] == '-' ? 1 : 0;
    // "-D.DDD" at m becomes "-0.DDDD" starting two places before it.
    char digits[64];
    int nd = 0;
    for (int i = z; i < len; ++i) {
      if (m[i] != '.') digits[nd++] = m[i];
    }
    m = t;
    len = 0;
    if (z) m[len++] = '-';
    m[len++] = '0';
    m[len++] = '.';
    std::memcpy(m + len, digits, static_cast<size_t>(nd));
    len += nd;
  }
  const int ed = k.e > 0 ? k.e : 2;
  const int ax = ex < 0 ? -ex : ex;
  int nx = 1;
  for (int p = 10; ax >= p; p *= 10) ++nx;
  if (nx > ed) return right(out, k.w, "", k.w + 1);
  char xs[32];
  std::snprintf(xs, sizeof xs, "E%c%0*d", ex < 0 ? '-' : '+', ed & 15, ax);
  std::memcpy(m + len, xs, static_cast<size_t>(ed + 2));
  len += ed + 2;
  if (k.form == Form::E0 && len > k.w) {  // without the 0 before the point
    const int z = m[0] == '-' ? 1 : 0;
    std::memmove(m + z, m + z + 1, static_cast<size_t>(len - z - 1));
    --len;
  }
  right(out, k.w, m, len);
}

// The real fields that the suite's layouts write (the first kSuiteKinds),
// then a sweep.
constexpr size_t kSuiteKinds = std::size(qwltest::kSuiteRealFields);
std::vector<Kind> kinds() {
  std::vector<Kind> k;
  for (const auto& f : qwltest::kSuiteRealFields) k.push_back({f.notation, f.form, f.w, f.d, f.e});
  auto add = [&](Form f, int w, int d, int e) {
    std::string n = f == Form::ES ? "ES" : f == Form::E0 ? "E" : "F";
    n = (f == Form::ES && d == 0 ? "1P, E" : n) + std::to_string(w) + "." + std::to_string(d);
    if (e > 0) n += "E" + std::to_string(e);
    k.push_back({n, f, w, d, e});
  };
  for (int d = 0; d <= 12; ++d) {
    for (int e : {0, 1, 3}) {
      add(Form::ES, d + 7 + (e == 3), d, e);  // a negative value fits, or just does not (e = 0, 1)
      if (d >= 1) add(Form::E0, d + 7 + (e == 3), d, e);
    }
    add(Form::F, d + 2, d, 0);
    add(Form::F, d + 10, d, 0);
    add(Form::F, 45 + d, d, 0);
  }
  EXPECT_EQ(k.size(), kSuiteKinds + 13 * 3 * 2 - 3 + 13 * 3);
  return k;
}

// Ties, powers of ten, the ends of the float range, subnormals and values
// that round up to a new exponent, with their neighbours.
std::vector<float> edge_values() {
  const float inf = std::numeric_limits<float>::infinity();
  std::vector<float> v = {0.0f, 0.5f, 1.5f, 2.5f, 0.125f, 0.375f, 0.0625f, 1.0625f, 2.675f, 0.05f, 0.15f,
                          1234565.0f, 1234575.0f, 16777215.0f, 16777216.0f, 8388608.5f, 999999.5f, 99999.95f,
                          9.999995f, 9.9999995f, 0.99999994f, 9.5f, 0.95f, 99.5f, 0.045f,
                          std::numeric_limits<float>::max(), std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::denorm_min(),
                          std::nextafter(std::numeric_limits<float>::min(), 0.0f), 1e-40f, 3e-45f};
  for (int k = -45; k <= 38; ++k) {
    v.push_back(std::pow(10.0f, static_cast<float>(k)));
    v.push_back(static_cast<float>(std::pow(10.0, k)));
    v.push_back(static_cast<float>(5.0 * std::pow(10.0, k)));
    if (k < 38) v.push_back(static_cast<float>(9.9999996 * std::pow(10.0, k)));  // rounds up to 10^(k+1)
  }
  const size_t n = v.size();
  for (size_t i = 0; i < n; ++i) {
    float a = v[i], b = v[i];
    for (int s = 0; s < 3; ++s) {
      a = std::nextafter(a, inf);
      b = std::nextafter(b, 0.0f);
      if (std::isfinite(a)) v.push_back(a);
      v.push_back(b);
    }
  }
  std::erase_if(v, [](float x) { return !std::isfinite(x); });
  const size_t m = v.size();
  for (size_t i = 0; i < m; ++i) v.push_back(-v[i]);
  return v;
}

// A million values of a fixed seed: any bit pattern, short binary fractions
// (exact decimal ties), integers, and floats nearest a rounding point.
std::vector<float> random_values() {
  std::mt19937_64 gen(0x5eed2026);
  std::vector<float> v;
  v.reserve(1000000);
  while (v.size() < 1000000) {
    float x = 0;
    switch (v.size() % 4) {
      case 0: {
        x = std::bit_cast<float>(static_cast<std::uint32_t>(gen()));
        if (!std::isfinite(x)) continue;
        break;
      }
      case 1: x = std::ldexp(static_cast<float>(gen() % (1u << 24)), -static_cast<int>(gen() % 40)); break;
      case 2: x = static_cast<float>(gen() % 100000000); break;
      default: {
        // A midpoint of 2 to 9 digits at a random power of ten, to its nearest float.
        const int digits = 2 + static_cast<int>(gen() % 8);
        const double mid = (static_cast<double>(gen() % 900000000 + 100000000) + 0.5) / 1e8;
        x = static_cast<float>((std::round(mid * std::pow(10.0, digits - 1)) + 0.5) / std::pow(10.0, digits - 1) *
                               std::pow(10.0, static_cast<int>(gen() % 70) - 35));
        break;
      }
    }
    if (gen() & 1) x = -x;
    v.push_back(x);
  }
  return v;
}

// Values [from, to) in every suite kind, and in every sweep_every'th sweep kind.
void check(const std::vector<Kind>& ks, const std::vector<float>& values, size_t from, size_t to, size_t sweep_every,
           int& failures) {
  std::vector<Layout> layouts;
  for (const Kind& k : ks) layouts.emplace_back(k.notation);
  std::string cell;
  char ref[128];
  for (size_t i = from; i < to; ++i) {
    for (size_t j = 0; j < ks.size(); ++j) {
      if (j >= kSuiteKinds && (i + j) % sweep_every != 0) continue;  // the sweep on a share of the values
      const Kind& k = ks[j];
      cell.assign(static_cast<size_t>(k.w), '?');
      format_cell(cell, layouts[j], values[i]);
      reference(k, values[i], ref);
      if (std::memcmp(cell.data(), ref, cell.size()) != 0 && ++failures <= 20) {
        ADD_FAILURE() << k.notation << " of " << std::hexfloat << values[i] << ": \"" << cell << "\", snprintf \""
                      << std::string(ref, cell.size()) << "\"";
      }
    }
  }
}

TEST(RealFields, EdgeValuesInEveryKindMatchSnprintf) {
  int failures = 0;
  const auto values = edge_values();
  check(kinds(), values, 0, values.size(), 1, failures);
  EXPECT_EQ(failures, 0);
}

// The million values in four parts, so that the parts run side by side.
class AMillionValues : public ::testing::TestWithParam<int> {};

TEST_P(AMillionValues, MatchSnprintf) {
  static const auto values = random_values();
  const size_t part = values.size() / 4;
  const size_t from = part * static_cast<size_t>(GetParam());
  int failures = 0;
  check(kinds(), values, from, from + part, 16, failures);
  EXPECT_EQ(failures, 0);
}

INSTANTIATE_TEST_SUITE_P(RealFields, AMillionValues, ::testing::Range(0, 4));

}  // namespace
}  // namespace qwl
