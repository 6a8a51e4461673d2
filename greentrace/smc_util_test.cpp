/*
 * Checks the section extremes and the distance and azimuth routine against tables of
 * hand-checkable cases, plus one zero-step refusal and one real city pair. Each table row holds
 * the inputs and the expected outputs, and the loops stream inputs into the failure message so
 * that a failing row can be found.
 */
#include "smc_util.h"

#include <gtest/gtest.h>

#include <vector>

#include "errors.h"

namespace {

TEST(Mnmaxidx, FirstOfEqualValuesKeepsItsIndex) {
  struct Case {
    std::vector<float> a;  // numbered from 1: a[0] unused
    int nstrt, nstop, ninc;
    float amin, amax;
    int imin, imax;
  };
  const Case cases[] = {
      {{0, 3, 1, 3, 1}, 1, 4, 1, 1, 3, 2, 1},
      {{0, 2, 5, -1, 5, -1, 0}, 1, 6, 1, -1, 5, 3, 2},
      {{0, 2, 5, -1, 5, -1, 0}, 1, 6, 2, -1, 2, 3, 1},   // 2, -1, -1
      {{0, 2, 5, -1, 5, -1, 0}, 6, 1, -1, -1, 5, 5, 4},  // backwards: 0, -1, 5, -1, 5, 2
      {{0, 4, 9, -9}, 1, 0, 1, 4, 4, 1, 1},              // empty section: a[nstrt] only
      {{0, 4, 9, -9}, 2, 2, 1, 9, 9, 2, 2},
  };
  for (const Case& c : cases) {
    float amin = 0, amax = 0;
    // Expected indices start at 1, so an index left unwritten fails the check.
    int imin = 0, imax = 0;
    qwl::mnmaxidx(c.a.data(), c.nstrt, c.nstop, c.ninc, amin, amax, imin, imax);
    EXPECT_EQ(amin, c.amin) << c.nstrt << " " << c.nstop << " " << c.ninc;
    EXPECT_EQ(amax, c.amax) << c.nstrt << " " << c.nstop << " " << c.ninc;
    EXPECT_EQ(imin, c.imin) << c.nstrt << " " << c.nstop << " " << c.ninc;
    EXPECT_EQ(imax, c.imax) << c.nstrt << " " << c.nstop << " " << c.ninc;
  }
}

TEST(Mnmaxidx, RefusesZeroStep) {
  const float a[] = {0, 1, 2};
  float amin, amax;
  int imin, imax;
  // The step is tested before anything is read or written, so the outputs may stay uninitialized
  // here.
  EXPECT_THROW(qwl::mnmaxidx(a, 1, 2, 0, amin, amax, imin, imax), qwl::InputError);
}

TEST(Distaz, DistancesAndAzimuths) {
  struct Case {
    float wlongsign, alat, along, blat, blong;
    float rdeg, rkm, az, baz;
    float tol;
  };
  // Along the equator one degree stays 1.0, while one degree of latitude shrinks to about 0.9933
  // through the geocentric conversion. The first two rows differ only in wlongsign, which swaps 90
  // and 270. Coincident points have zero tolerance and must give exact zeros.
  const Case cases[] = {
      {-1.0f, 0, 0, 0, 1, 1.0f, 111.19f, 90.0f, 270.0f, 1e-4f},
      {1.0f, 0, 0, 0, 1, 1.0f, 111.19f, 270.0f, 90.0f, 1e-4f},
      {-1.0f, 0, 0, 1, 0, 0.9933f, 0.9933f * 111.19f, 0.0f, 180.0f, 1e-3f},
      {-1.0f, 1, 0, 0, 0, 0.9933f, 0.9933f * 111.19f, 180.0f, 0.0f, 1e-3f},
      {-1.0f, 0, 0, 0, -90, 90.0f, 90.0f * 111.19f, 270.0f, 90.0f, 1e-3f},
      {-1.0f, 34.05f, -118.25f, 34.05f, -118.25f, 0, 0, 0, 0, 0},
      {1.0f, -12.5f, 77.0f, -12.5f, 77.0f, 0, 0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    // No expected value is negative, so -1 exposes an output that was never set.
    float rdeg = -1, rkm = -1, az = -1, baz = -1;
    qwl::distaz(c.wlongsign, c.alat, c.along, c.blat, c.blong, rdeg, rkm, az, baz);
    const float rel = c.tol == 0 ? 0.0f : c.tol;
    // The tolerance grows with the expected value but is never scaled below 1, so small distances
    // get an absolute margin.
    EXPECT_NEAR(rdeg, c.rdeg, rel * std::max(1.0f, c.rdeg)) << c.alat << " " << c.blat;
    EXPECT_NEAR(rkm, c.rkm, rel * std::max(1.0f, c.rkm)) << c.alat << " " << c.blat;
    EXPECT_NEAR(az, c.az, c.tol * 360.0f) << c.alat << " " << c.blat;
    EXPECT_NEAR(baz, c.baz, c.tol * 360.0f) << c.alat << " " << c.blat;
  }
}

// Los Angeles to San Francisco: about 5.2 degrees, the azimuth west of north.
TEST(Distaz, AzimuthsStayInRange) {
  float rdeg, rkm, az, baz;
  qwl::distaz(-1.0f, 34.05f, -118.25f, 37.77f, -122.42f, rdeg, rkm, az, baz);
  EXPECT_NEAR(rkm, 559.0f, 5.0f);
  // The raw angle toward the northwest is negative, so these bounds also prove that 360 was added.
  EXPECT_GT(az, 300.0f);
  EXPECT_LT(az, 360.0f);
  EXPECT_GT(baz, 100.0f);
  EXPECT_LT(baz, 180.0f);
}

}  // namespace
