/*
 * Checks qwl::fork, an in-place complex transform scaled by 1/sqrt(n) whose exponent sign the
 * caller picks. Values go in through numbered(), which shifts them to start at index 1, and come
 * back in the same array, where expect_close() compares them with closed-form results or with the
 * slow double-precision sum of direct(). Since numbered() builds a new vector, a test can still
 * use its original input after the transform has overwritten the copy.
 */
#include "fft.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "errors.h"

namespace {

using cfloat = std::complex<float>;
using cdouble = std::complex<double>;

const double PI = 3.14159265358979323846;

// Values numbered from 1 (element [0] unused).
std::vector<cfloat> numbered(const std::vector<cfloat>& v) {
  // The dummy leading element lets x.data() be indexed 1..n; direct() and expect_close() count on
  // the resulting size of n + 1.
  std::vector<cfloat> x{cfloat(0.0f, 0.0f)};
  x.insert(x.end(), v.begin(), v.end());
  return x;
}

// Direct sum in double precision.
std::vector<cdouble> direct(const std::vector<cfloat>& x, double signi) {
  const int n = static_cast<int>(x.size()) - 1;
  std::vector<cdouble> y(n + 1);
  for (int k = 1; k <= n; ++k) {
    cdouble s = 0.0;
    for (int j = 1; j <= n; ++j) {
      // Both indexes start at 1, hence the subtractions: for n = 4, j = k = 2 and signi = -1 the
      // exponent is -i pi/2, which turns x[2] by -i.
      s += cdouble(x[j]) * std::exp(cdouble(0.0, signi * 2.0 * PI * (j - 1) * (k - 1) / n));
    }
    // The same 1/sqrt(n) serves either sign, so a forward and a backward pass restore the input
    // with no further factor.
    y[k] = s / std::sqrt(double(n));
  }
  return y;
}

void expect_close(const std::vector<cfloat>& got, const std::vector<cdouble>& want, double tol) {
  // A failed ASSERT leaves this helper, not the calling test; it keeps the loop from indexing past
  // the shorter vector.
  ASSERT_EQ(got.size(), want.size());
  for (size_t k = 1; k < got.size(); ++k) {
    EXPECT_NEAR(got[k].real(), want[k].real(), tol) << "k = " << k;
    EXPECT_NEAR(got[k].imag(), want[k].imag(), tol) << "k = " << k;
  }
}

TEST(Fork, LengthOneIsUnchanged) {
  for (float signi : {-1.0f, 1.0f}) {
    auto x = numbered({cfloat(2.5f, -1.25f)});
    qwl::fork(1, x.data(), signi);
    EXPECT_EQ(x[1], cfloat(2.5f, -1.25f));
  }
}

TEST(Fork, LengthTwoIsSumAndDifference) {
  const double r2 = std::sqrt(2.0);
  for (float signi : {-1.0f, 1.0f}) {
    auto x = numbered({cfloat(3.0f, 1.0f), cfloat(1.0f, -2.0f)});
    qwl::fork(2, x.data(), signi);
    // The sum is (3+1, 1-2) and the difference (3-1, 1+2). For n = 2 the phase factor is exp(+-i
    // pi) = -1, so both signs agree.
    expect_close(x, {0.0, cdouble(4.0, -1.0) / r2, cdouble(2.0, 3.0) / r2}, 1e-6);
  }
}

TEST(Fork, ImpulseAndConstant) {
  for (int n : {4, 16, 256}) {
    std::vector<cfloat> v(n, cfloat(0.0f, 0.0f));
    v[0] = cfloat(1.0f, 0.0f);
    auto impulse = numbered(v);
    qwl::fork(n, impulse.data(), -1.0f);
    expect_close(impulse, std::vector<cdouble>(n + 1, 1.0 / std::sqrt(double(n))), 1e-6);

    auto ones = numbered(std::vector<cfloat>(n, cfloat(1.0f, 0.0f)));
    qwl::fork(n, ones.data(), -1.0f);
    std::vector<cdouble> want(n + 1, 0.0);
    // n ones add up to n, and n / sqrt(n) = sqrt(n), which is 16 for n = 256; in the other bins
    // the phases cancel.
    want[1] = std::sqrt(double(n));
    expect_close(ones, want, 1e-5);
  }
}

TEST(Fork, SingleFrequencyLandsInItsBin) {
  const int n = 64;
  for (int q : {0, 1, 5, 31, 32, 63}) {
    std::vector<cfloat> v(n);
    for (int j = 1; j <= n; ++j) {
      v[j - 1] = cfloat(std::exp(cdouble(0.0, 2.0 * PI * (j - 1) * q / n)));
    }
    auto x = numbered(v);
    qwl::fork(n, x.data(), -1.0f);
    std::vector<cdouble> want(n + 1, 0.0);
    // The input turns against signi = -1 exactly at k - 1 = q, so q = 63 lands in the last bin,
    // 64, with height 8.
    want[q + 1] = std::sqrt(double(n));
    expect_close(x, want, 2e-5);
  }
}

// Distinct values of length 8 against the direct sum: a wrong permutation
// (2 <-> 5 and 4 <-> 7, the rest in place) would put the values in the wrong bins.
TEST(Fork, LengthEightMatchesDirectSum) {
  const std::vector<cfloat> v{{1, 0}, {2, 1}, {-3, 0.5f}, {4, -2}, {0.5f, 3}, {-6, 1}, {7, -1}, {-8, 2}};
  for (float signi : {-1.0f, 1.0f}) {
    auto x = numbered(v);
    qwl::fork(8, x.data(), signi);
    expect_close(x, direct(numbered(v), signi), 1e-5);
  }
}

TEST(Fork, ForwardThenBackwardReturnsInput) {
  for (int n : {2, 8, 1024, 32768}) {
    std::vector<cfloat> v(n);
    for (int j = 0; j < n; ++j) {
      v[j] = cfloat(std::sin(0.37f * j) + 0.1f * (j % 5), std::cos(1.3f * j) - 0.2f * (j % 3));
    }
    auto x = numbered(v);
    qwl::fork(n, x.data(), -1.0f);
    qwl::fork(n, x.data(), 1.0f);
    for (int j = 1; j <= n; ++j) {
      // ASSERT ends the test at the first mismatch instead of printing up to 32768 of them.
      ASSERT_NEAR(x[j].real(), v[j - 1].real(), 2e-5) << n << " " << j;
      ASSERT_NEAR(x[j].imag(), v[j - 1].imag(), 2e-5) << n << " " << j;
    }
  }
}

TEST(Fork, RandomLengthMatchesDirectSum) {
  const int n = 128;
  std::vector<cfloat> v(n);
  for (int j = 0; j < n; ++j) v[j] = cfloat(std::sin(2.1f * j * j), std::cos(0.7f * j));
  auto x = numbered(v);
  qwl::fork(n, x.data(), -1.0f);
  expect_close(x, direct(numbered(v), -1.0), 2e-5);
}

TEST(Fork, RefusesLengthThatIsNoPowerOfTwo) {
  for (int n : {0, -4, 3, 6, 12, 1000}) {
    // std::max keeps the size valid for n = -4, and the extra element gives data() something to
    // point at for n = 0.
    std::vector<cfloat> x(std::max(n, 0) + 1, cfloat(1.0f, 2.0f));
    EXPECT_THROW(qwl::fork(n, x.data(), -1.0f), qwl::InputError) << n;
    // The refusal has to come before the array is touched.
    for (const cfloat& c : x) ASSERT_EQ(c, cfloat(1.0f, 2.0f));
  }
}

}  // namespace
