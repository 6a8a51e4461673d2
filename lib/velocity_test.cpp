/*
 * Checks the velocity relations against worked numbers, with cases placed on and beside the
 * thresholds where a branch changes. dd_dv starts at -1 where a test must show that it was left
 * alone. Arrays carry a filler or a top value in entry 0, because the functions count layers and
 * table points from 1. Exact comparison is used where a stored value or an exact zero must come
 * back, and a tolerance where rounding enters.
 */
#include "velocity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "errors.h"

namespace {

// The zeros stand in for the user's points, which density does not read when specify_dens_coeff is
// false.
float density_kps(float v) {
  float dd_dv = -1.0f;
  std::string units = "KPS       ";
  return qwl::density(v, false, 0, 0, 0, 0, dd_dv, units);
}

TEST(Density, BuiltInRelationsInKmPerSecond) {
  struct Case { float vel; float dens; };
  // 0.2999 and 0.3 lie on either side of the first switch, and their densities differ by just
  // 0.0007. 3.55 is the first velocity to use the fifth-degree polynomial.
  for (const Case c : {Case{0.0f, 1.0f}, {0.1f, 1.5575f}, {0.2999f, 1.9257f}, {0.3f, 1.9264f},
                       {1.0f, 2.1787f}, {3.55f, 2.7280f}}) {
    EXPECT_NEAR(density_kps(c.vel), c.dens, 1.5e-4f) << "vel = " << c.vel;
  }
}

TEST(Density, MetresPerSecondTextIsCleanedInPlaceAndKeepsItsCase) {
  float dd_dv = -1.0f;
  std::string units = "  mps     ";
  const float d = qwl::density(300.0f, false, 0, 0, 0, 0, dd_dv, units);
  EXPECT_EQ(d, density_kps(0.3f));  // 300/1000 is 0.3f exactly: the upper branch
  EXPECT_EQ(units, "mps       ");
  // The built-in relations have no slope to report, so the starting value must survive.
  EXPECT_EQ(dd_dv, -1.0f);
}

TEST(Density, InvalidUnitsStopTheRunWithTheirMessage) {
  float dd_dv = 0.0f;
  std::string units = "FPS       ";
  testing::internal::CaptureStdout();
  // The stop arrives as an exception, so the test can go on to compare the printed message.
  EXPECT_THROW(qwl::density(300.0f, false, 0, 0, 0, 0, dd_dv, units), qwl::RunStopped);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "  ERROR, units_uc = FPS which is not a valid string; QUITTING\n");
}

TEST(Density, UserRelationHeldConstantOutsideItsPoints) {
  struct Case { float vel; float dens; float dd_dv; };
  // The slope is (2.0 - 1.6) / (500 - 100) = 0.001, stored for 300 alone; 50 and 600 take the end
  // densities and leave dd_dv at -1.
  for (const Case c : {Case{50, 1.6f, -1.0f}, {300, 1.8f, 0.001f}, {600, 2.0f, -1.0f}}) {
    float dd_dv = -1.0f;
    std::string units = "whatever  ";  // not looked at for the user relation
    EXPECT_FLOAT_EQ(qwl::density(c.vel, true, 1.6f, 100, 2.0f, 500, dd_dv, units), c.dens);
    EXPECT_FLOAT_EQ(dd_dv, c.dd_dv) << "vel = " << c.vel;
  }
}

TEST(Nhrpclss, Thresholds) {
  struct Case { float v; char cls; };
  // 1500, 760 and 360 fall to the lower class, while 180 still belongs to D.
  for (const Case c : {Case{1500.1f, 'A'}, {1500, 'B'}, {761, 'B'}, {760, 'C'}, {360.5f, 'C'},
                       {360, 'D'}, {180, 'D'}, {179.9f, 'E'}, {NAN, 'E'}}) {
    char cls = '?';
    qwl::nhrpclss(c.v, cls);
    EXPECT_EQ(cls, c.cls) << "avgv = " << c.v;
  }
}

TEST(Tt4vert, LayersAndTheLastLayerContinuing) {
  const float d2bot[] = {0, 10, 30};
  // The zero in vel[0] is filler and never a divisor here. For z = 40 the sum is 10/100 + 20/200 +
  // 10/200 = 0.25, the last term from the continued layer.
  const float vel[] = {0, 100, 200};
  struct Case { float z; float t; };
  for (const Case c : {Case{5, 0.05f}, {10, 0.1f}, {20, 0.15f}, {40, 0.25f}}) {
    EXPECT_FLOAT_EQ(qwl::tt4vert(c.z, d2bot, vel, 2), c.t) << "z = " << c.z;
  }
}

TEST(EtaFromFunction, KnownValues) {
  // Equal arguments make the ratio 1 whatever the frequency: u = 0.930677, the base is 0.7353 and
  // eta is 0.56 * 0.750231 / 0.9026 = 0.4655.
  for (float f : {0.3f, 1.0f, 2.5f, 40.0f}) EXPECT_NEAR(qwl::EtaForSRImodFromFunction(f, f), 0.4655f, 1e-4f);
  // The ratio 0.05 makes u exactly 0, and the factor u^4 then makes eta exactly 0.
  EXPECT_EQ(qwl::EtaForSRImodFromFunction(0.05f, 1.0f), 0.0f);
  EXPECT_NEAR(qwl::EtaForSRImodFromFunction(2.0f, 1.0f), 0.690f, 1e-3f);
  // For large u the base grows as u^12 and its cube root as u^4, which cancels the numerator and
  // leaves 0.56.
  EXPECT_NEAR(qwl::EtaForSRImodFromFunction(1.0e6f, 1.0f), 0.56f, 1e-3f);
}

// In the band where (1 - u^6)^2 + 0.76 u^3 is negative.  At f/f2b = 0.002,
// u = log10(0.002/0.05)/log10(25) = -1, so the base is -0.76 and eta is
// 0.56/(-0.76^(1/3)) = 0.56/(-0.912581) = -0.613644.  At 0.0025, u = -0.930677,
// u^6 = 0.649819, the base (0.350181)^2 - 0.76 (0.806114) = -0.490020, its
// real cube root -0.788384, and eta = 0.56 (0.750231)/(-0.788384) = -0.532899.
TEST(EtaFromFunction, NegativeBaseGivesTheRealCubeRoot) {
  struct Case { float fnorm; float eta; };
  for (const Case c : {Case{0.002f, -0.613644f}, {0.0025f, -0.532899f}}) {
    EXPECT_NEAR(qwl::EtaForSRImodFromFunction(c.fnorm, 1.0f), c.eta, 2e-6f) << "f/f2b = " << c.fnorm;
  }
}

// A table in the fixed step around log10(f/f2b) = 0, entry [0] unused.
struct SmallTable {
  float alog[6] = {0, -2 * qwl::dlogfNorm, -qwl::dlogfNorm, 0, qwl::dlogfNorm, 2 * qwl::dlogfNorm};
  float eta[6] = {0, 0.2f, 0.3f, 0.4f, 0.6f, 0.7f};
};

TEST(EtaFromCSV, InterpolatesWithTheFixedStepAndHoldsTheEnds) {
  const SmallTable t;
  EXPECT_FLOAT_EQ(qwl::EtaForSRImodFromCSV(2.5f, 2.5f, t.alog, t.eta, 5), 0.4f);  // at point 3
  // 0.001455 is half a step, so the result lies midway between points 3 and 4: 0.4 + 0.5 * (0.6 -
  // 0.4) = 0.5.
  const float halfway = 2.5f * std::pow(10.0f, 0.001455f);
  EXPECT_NEAR(qwl::EtaForSRImodFromCSV(halfway, 2.5f, t.alog, t.eta, 5), 0.5f, 1e-4f);
  EXPECT_EQ(qwl::EtaForSRImodFromCSV(0.1f, 2.5f, t.alog, t.eta, 5), 0.2f);
  EXPECT_EQ(qwl::EtaForSRImodFromCSV(100.0f, 2.5f, t.alog, t.eta, 5), 0.7f);
}

TEST(EtaFromCSV, TheStepIsFixedNotTheTablesOwn) {
  // Abscissas twice as far apart: a point 0.00291 above point 1 is taken as point 2.
  const float alog[] = {0, 0.0f, 0.00582f, 0.01164f};
  const float eta[] = {0, 0.1f, 0.3f, 0.5f};
  const float f = std::pow(10.0f, 0.00291f);
  // The fraction is 0.00291 / 0.00291 = 1, which gives the whole of point 2. Dividing by this
  // table's own spacing would give 0.2.
  EXPECT_NEAR(qwl::EtaForSRImodFromCSV(f, 1.0f, alog, eta, 3), 0.3f, 1e-4f);
}

TEST(EtaFromCSV, SinglePointAndEmptyTables) {
  const float alog[] = {0, 0.0f};
  const float eta[] = {0, 0.45f};
  // With one point, being before the table and being past its end both lead to entry 1.
  for (float f : {0.5f, 1.0f, 2.0f}) EXPECT_EQ(qwl::EtaForSRImodFromCSV(f, 1.0f, alog, eta, 1), 0.45f);
  EXPECT_TRUE(std::isnan(qwl::EtaForSRImodFromCSV(1.0f, 1.0f, alog, eta, 0)));
}

}  // namespace
