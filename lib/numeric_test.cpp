/*
 * Checks the four helpers on small arrays whose entry [0] is a filler. Expected values are written
 * out where they are short; grids with swapped bounds are checked against each other, and sorting
 * against std::sort on the same data. Results are often preset to -1 or -99, so that a stray write
 * or a missing one shows.
 */
#include "numeric.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// A table numbered from 1: entry [0] is unused.
std::vector<float> one_based(std::initializer_list<float> values) {
  std::vector<float> v{0.0f};
  v.insert(v.end(), values);
  return v;
}

struct LocateCase {
  float x;
  int j;
};

TEST(Locate, AscendingTableWithStep) {
  const auto xx = one_based({0, 10, 10, 20, 30});
  // 10 stands at [2] and [3] and gives 3, the last; 30 is xx[n] and gives n - 1 = 4, while 31
  // gives n = 5.
  for (const LocateCase c : {LocateCase{-1, 0}, {0, 1}, {5, 1}, {10, 3}, {25, 4}, {30, 4}, {31, 5}}) {
    int j = -99;
    qwl::locate(xx.data(), 5, c.x, j);
    EXPECT_EQ(j, c.j) << "x = " << c.x;
  }
}

TEST(Locate, DescendingTable) {
  const auto xx = one_based({30, 20, 10});
  // In a descending table an inner entry belongs to the interval before it: 20 is xx[2] but gives
  // 1.
  for (const LocateCase c : {LocateCase{35, 0}, {30, 1}, {25, 1}, {20, 1}, {15, 2}, {10, 2}, {5, 3}}) {
    int j = -99;
    qwl::locate(xx.data(), 3, c.x, j);
    EXPECT_EQ(j, c.j) << "x = " << c.x;
  }
}

TEST(Locate, SinglePointAndEmptyTable) {
  const auto xx = one_based({7});
  for (const LocateCase c : {LocateCase{6, 0}, {7, 1}, {8, 1}}) {
    int j = -99;
    qwl::locate(xx.data(), 1, c.x, j);
    EXPECT_EQ(j, c.j) << "x = " << c.x;
  }
  // An empty table reads nothing (a null table would crash otherwise).
  int j = -99;
  qwl::locate(nullptr, 0, 1.0f, j);
  EXPECT_EQ(j, 0);
}

TEST(FillFreqArray, GeometricAndArithmeticDescending) {
  std::vector<float> f(4, -1.0f);
  qwl::fill_freq_array(f.data(), 3, 1.0f, 100.0f, true);
  EXPECT_FLOAT_EQ(f[1], 100.0f);
  EXPECT_FLOAT_EQ(f[2], 10.0f);
  EXPECT_FLOAT_EQ(f[3], 1.0f);
  qwl::fill_freq_array(f.data(), 3, 1.0f, 100.0f, false);
  EXPECT_EQ(f[1], 100.0f);
  EXPECT_EQ(f[2], 50.5f);
  EXPECT_EQ(f[3], 1.0f);
  EXPECT_EQ(f[0], -1.0f);
}

TEST(FillFreqArray, SwappedBoundsGiveTheSameDescendingGrid) {
  for (bool geometric : {true, false}) {
    std::vector<float> a(51), b(51);
    qwl::fill_freq_array(a.data(), 50, 1.0f, 100.0f, geometric);
    qwl::fill_freq_array(b.data(), 50, 100.0f, 1.0f, geometric);
    for (int i = 1; i <= 50; ++i) {
      // The swapped grid is computed from the other end, so rounding may differ and only near
      // equality is asked.
      EXPECT_NEAR(a[i], b[i], 1e-5f * a[i]) << "i = " << i;
      if (i > 1) EXPECT_LT(a[i], a[i - 1]);
    }
  }
}

TEST(FillFreqArray, SingleAndNoFrequency) {
  std::vector<float> f(3, -1.0f);
  qwl::fill_freq_array(f.data(), 1, 2.5f, 20.0f, true);
  EXPECT_EQ(f[1], 2.5f);
  EXPECT_EQ(f[2], -1.0f);
  // A count of zero or below must leave the earlier 2.5 in place.
  qwl::fill_freq_array(f.data(), 0, 7.0f, 20.0f, false);
  qwl::fill_freq_array(f.data(), -3, 7.0f, 20.0f, false);
  EXPECT_EQ(f[1], 2.5f);
}

TEST(FillFreqArray, ZeroLowBoundWithGeometricSpacingStaysInTheArray) {
  // freqhigh/0 makes the grid not-a-number; the sort must still stay in range.
  std::vector<float> f(101, 0.0f);
  // The first point is 0 * inf^0 = 0 and the other 99 are 0 * inf, not a number, so no value is
  // checked, only that the call returns.
  qwl::fill_freq_array(f.data(), 100, 0.0f, 10.0f, true);
  SUCCEED();
}

void expect_sorts_like_std(std::vector<float> values) {
  std::vector<float> arr{0.0f};
  arr.insert(arr.end(), values.begin(), values.end());
  qwl::sort(static_cast<int>(values.size()), arr.data());
  std::sort(values.begin(), values.end());
  EXPECT_TRUE(std::equal(values.begin(), values.end(), arr.begin() + 1));
}

TEST(Sort, MatchesStdSort) {
  std::mt19937 gen(12345);
  std::uniform_real_distribution<float> any(-1000.0f, 1000.0f);
  std::uniform_int_distribution<int> few(0, 3);
  // 7 entries are sorted by insertion alone; 8 are the fewest that get partitioned.
  for (int n : {1, 2, 7, 8, 9, 100, 4000}) {
    std::vector<float> random(n), sorted(n), reversed(n), equal(n);
    for (int i = 0; i < n; ++i) {
      random[i] = any(gen);
      sorted[i] = static_cast<float>(i);
      reversed[i] = static_cast<float>(n - i);
      equal[i] = static_cast<float>(few(gen));
    }
    SCOPED_TRACE(n);
    expect_sorts_like_std(random);
    expect_sorts_like_std(sorted);
    expect_sorts_like_std(reversed);
    expect_sorts_like_std(equal);
    expect_sorts_like_std(std::vector<float>(n, 5.0f));
  }
}

TEST(Mnmax, StridedSections) {
  const auto a = one_based({5, 1, 9, 3});
  float amin = 0, amax = 0;
  // Visits a[1] and a[3], so the 1 at a[2] is not the minimum.
  qwl::mnmax(a.data(), 1, 4, 2, amin, amax);
  EXPECT_EQ(amin, 5.0f);
  EXPECT_EQ(amax, 9.0f);
  qwl::mnmax(a.data(), 4, 1, -1, amin, amax);
  EXPECT_EQ(amin, 1.0f);
  EXPECT_EQ(amax, 9.0f);
  qwl::mnmax(a.data(), 3, 1, 1, amin, amax);  // no element visited: a[3] both times
  EXPECT_EQ(amin, 9.0f);
  EXPECT_EQ(amax, 9.0f);
}

}  // namespace
