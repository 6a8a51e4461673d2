/*
 * Checks the construction on small models whose times, depths and kappa can be worked out by hand.
 * Points go through make_model and construct, and the resulting Built keeps the model, the layers
 * and freqlow for inspection, since the construction can write to all three. Expected values come
 * from closed formulas in double, so most comparisons allow for float rounding, while values that
 * are merely copied or set are compared exactly. The last test bypasses the helpers to reach the
 * capacity limits.
 */
#include "qwl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>

#include "errors.h"

namespace {

// The brace lists in the tests rely on this member order.
struct Point { float depth, vel, dens, qi; };

// A model with room for the appended half-space; the entry after the last
// point holds a marker so that the appended point is seen to be written.
std::unique_ptr<qwl::piecewise_continuous_model> make_model(std::initializer_list<Point> points) {
  auto m = std::make_unique<qwl::piecewise_continuous_model>();
  int k = 0;
  for (const Point& p : points) {
    // Raised before use, because points are numbered from 1.
    ++k;
    m->depth[k] = p.depth;
    m->vel[k] = p.vel;
    m->dens[k] = p.dens;
    m->qi[k] = p.qi;
  }
  // The count leaves out the marker entry, which is where the half-space must land.
  m->ndepthsOriginalModel = k;
  m->depth[k + 1] = m->vel[k + 1] = m->dens[k + 1] = m->qi[k + 1] = -7.0f;
  return m;
}

// Owns everything the construction touched, so a test can look at the appended point and at
// freqlow after the call as well as at the layers.
struct Built {
  std::unique_ptr<qwl::piecewise_continuous_model> model;
  std::unique_ptr<qwl::constant_velocity_model> out = std::make_unique<qwl::constant_velocity_model>();
  float freqlow;
};

// Half-space 600 m/s, density 2.5, vertical incidence unless an angle is given.
Built construct(std::initializer_list<Point> points, int nfreq_in, float freqlow = 1.25f,
              float freqhigh = 5.0f, float akappa_fixed = 0.0f, float aoi_src = 0.0f) {
  Built r{make_model(points), std::make_unique<qwl::constant_velocity_model>(), freqlow};
  const float vel_ref = 600.0f;
  // The ray parameter has to match aoi_src and the half-space velocity: 30 degrees gives 0.5 /
  // 600, so a 300 m/s average has a sine of 0.25.
  const float p = static_cast<float>(std::sin(aoi_src * M_PI / 180.0) / vel_ref);
  qwl::construct_constant_velocity_model(r.model->ndepthsOriginalModel, *r.model, vel_ref, 2.5f,
                                         aoi_src, p, akappa_fixed, r.freqlow, freqhigh, nfreq_in,
                                         true, *r.out);
  return r;
}

// 30 m at 300 m/s take 0.1 s, so the bottom belongs to 1 / (4 * 0.1) = 2.5 Hz, and kappa is 30 *
// 0.01 / 300 = 0.001.
const std::initializer_list<Point> kHomogeneous = {{0, 300, 2, 0.01f}, {30, 300, 2, 0.01f}};

TEST(Construction, HomogeneousModelAtItsOwnPoints) {
  const Built r = construct(kHomogeneous, 0);
  const auto& o = *r.out;
  ASSERT_EQ(o.nout, 1);
  EXPECT_FLOAT_EQ(o.fmin4OrigModel, 2.5f);
  EXPECT_FLOAT_EQ(o.d2lyrbot[1], 30.0f);
  EXPECT_FLOAT_EQ(o.tt2lyrbot[1], 0.1f);
  EXPECT_FLOAT_EQ(o.vel_layer[1], 300.0f);
  EXPECT_FLOAT_EQ(o.dens_layer[1], 2.0f);
  EXPECT_FLOAT_EQ(o.qi_layer[1], 0.01f);
  EXPECT_FLOAT_EQ(o.freq_out[1], 2.5f);
  // Impedance ratio (600 * 2.5) / (300 * 2) = 2.5, with no angle effect at vertical incidence.
  EXPECT_FLOAT_EQ(o.amp_out[1], std::sqrt(2.5f));
  EXPECT_FLOAT_EQ(o.avgaoi2lyrbot[1], 0.0f);
  EXPECT_EQ(o.d2lyrbot[0], 0.0f);
  EXPECT_EQ(o.tt2lyrbot[0], 0.0f);
  EXPECT_EQ(o.avgdens2lyrbot[0], 0.0f);
  EXPECT_EQ(o.akappa2lyrbot[0], 0.0f);
  EXPECT_EQ(r.freqlow, 1.25f);
}

TEST(Construction, HomogeneousModelWithTwoFrequencies) {
  const Built r = construct(kHomogeneous, 2);
  const auto& o = *r.out;
  ASSERT_EQ(o.nout, 2);
  // The highest frequency comes first because it has the shallowest bottom: 5 Hz means 0.05 s and
  // 15 m.
  EXPECT_FLOAT_EQ(o.freq_out[1], 5.0f);
  EXPECT_FLOAT_EQ(o.freq_out[2], 1.25f);
  EXPECT_FLOAT_EQ(o.d2lyrbot[1], 15.0f);
  // 1.25 Hz means 0.2 s, of which 0.1 s is left below the model: 0.1 * 600 = 60 m.
  EXPECT_FLOAT_EQ(o.d2lyrbot[2], 90.0f);  // 60 m into the half-space
  EXPECT_FLOAT_EQ(o.thick_layer[2], 75.0f);
  // 75 m in 0.15 s. This layer straddles the model bottom, so it mixes 300 and 600 m/s.
  EXPECT_FLOAT_EQ(o.vel_layer[2], 500.0f);
  EXPECT_FLOAT_EQ(o.avgvel2lyrbot[2], 450.0f);
  // The density integral is 30 * 2 + 60 * 2.5 = 210 over 90 m.
  EXPECT_FLOAT_EQ(o.avgdens2lyrbot[2], 210.0f / 90.0f);
  EXPECT_FLOAT_EQ(o.dens_layer[2], 2.4f);
  EXPECT_FLOAT_EQ(o.amp_out[2], std::sqrt(1500.0f / 1050.0f));
  EXPECT_FLOAT_EQ(o.akappa2lyrbot[1], 0.0005f);
  EXPECT_FLOAT_EQ(o.akappa2lyrbot[2], 0.001f);  // no kappa in the half-space
  EXPECT_FLOAT_EQ(o.akappa4amp, 0.001f);
  EXPECT_EQ(r.freqlow, 1.25f);
}

TEST(Construction, NegativeCountStartsTheGridAtTheModelBottom) {
  // The 1.0 passed in differs from the 2.5 Hz of the model bottom, so a freqlow left alone would
  // fail the next check.
  const Built r = construct(kHomogeneous, -2, 1.0f);
  EXPECT_FLOAT_EQ(r.freqlow, 2.5f);
  ASSERT_EQ(r.out->nout, 2);
  EXPECT_FLOAT_EQ(r.out->freq_out[2], 2.5f);
  EXPECT_FLOAT_EQ(r.out->d2lyrbot[2], 30.0f);
  EXPECT_FLOAT_EQ(r.out->vel_layer[2], 300.0f);
}

TEST(Construction, HalfSpaceIsAppendedToTheCallersModel) {
  // One count for each way of choosing layers; the appended point must not depend on it. Entry 3
  // held -7 before the call.
  for (int nfreq_in : {0, 2, -2}) {
    const Built r = construct(kHomogeneous, nfreq_in);
    const auto& m = *r.model;
    EXPECT_EQ(m.depth[3], 30.0f) << nfreq_in;
    EXPECT_EQ(m.vel[3], 600.0f);
    EXPECT_EQ(m.dens[3], 2.5f);
    EXPECT_EQ(m.qi[3], 0.0f);
    EXPECT_EQ(m.ndepthsOriginalModel, 2);
  }
}

TEST(Construction, GradientModelQuarterWavelengthDepths) {
  // The bottom is reached after 0.1 ln 3 = 0.10986 s, so the grid times 0.05 and 0.1 s both end
  // inside the gradient.
  const Built r = construct({{0, 100, 2, 0}, {20, 300, 2, 0}}, 2, 2.5f, 5.0f);
  const auto& o = *r.out;
  EXPECT_NEAR(o.fmin4OrigModel, 1.0 / (0.4 * std::log(3.0)), 1e-5);
  for (int i = 1; i <= 2; ++i) {
    // The travel time to the layer bottom through v = 100 + 10 z is the requested one.
    const double t = std::log((100.0 + 10.0 * o.d2lyrbot[i]) / 100.0) / 10.0;
    // Converts the depth back to time, which tests the exponential depth formula against the
    // logarithm it inverts.
    EXPECT_NEAR(t, o.tt2lyrbot[i], 1e-6) << i;
  }
  EXPECT_NEAR(o.d2lyrbot[1], 10.0 * (std::exp(0.5) - 1.0), 1e-5);
  // At the model's own point: tt = (20/200) ln 3.
  const Built own = construct({{0, 100, 2, 0}, {20, 300, 2, 0}}, 0);
  EXPECT_NEAR(own.out->tt2lyrbot[1], 0.1 * std::log(3.0), 1e-7);
  EXPECT_NEAR(own.out->vel_layer[1], 20.0 / (0.1 * std::log(3.0)), 1e-3);
}

TEST(Construction, LayeredModelStepGivesNoLayerAndBottomsAtTheStep) {
  // Four points make two real intervals and one step at 10 m. The times are 10/200 = 0.05 s at the
  // step and 0.05 + 20/400 = 0.1 s at the bottom.
  const std::initializer_list<Point> layered = {
      {0, 200, 2, 0}, {10, 200, 2, 0}, {10, 400, 2, 0}, {30, 400, 2, 0}};
  const Built own = construct(layered, 0);
  ASSERT_EQ(own.out->nout, 2);
  EXPECT_FLOAT_EQ(own.out->d2lyrbot[1], 10.0f);
  EXPECT_FLOAT_EQ(own.out->d2lyrbot[2], 30.0f);
  EXPECT_FLOAT_EQ(own.out->vel_layer[1], 200.0f);
  EXPECT_FLOAT_EQ(own.out->vel_layer[2], 400.0f);
  EXPECT_GT(own.out->freq_out[1], own.out->freq_out[2]);

  const Built grid = construct(layered, 2, 2.5f, 5.0f);
  EXPECT_EQ(grid.out->d2lyrbot[1], 10.0f);  // 5 Hz: 0.05 s, the time at the step
  EXPECT_EQ(grid.out->d2lyrbot[2], 30.0f);  // 2.5 Hz: the model bottom
  // 20 m in 0.05 s: starting at the step, the layer contains nothing of the 200 m/s above.
  EXPECT_FLOAT_EQ(grid.out->vel_layer[2], 400.0f);
}

TEST(Construction, KappaOfLinearAttenuation) {
  struct Case { float v_top, v_bot; };
  // The two cases take the two forms of the kappa integral, constant velocity and gradient. Both
  // total 0.002: the first as 20 * 0.02 / 200, the second because 1/Q over velocity is 0.0001 at
  // every depth.
  for (const Case c : {Case{200, 200}, {100, 300}}) {
    SCOPED_TRACE(c.v_bot);
    const std::initializer_list<Point> model = {{0, c.v_top, 2, 0.01f}, {20, c.v_bot, 2, 0.03f}};
    const Built own = construct(model, 0, 1.0f, 5.0f, 0.01f);
    const auto& o = *own.out;
    EXPECT_NEAR(o.akappa2lyrbot[1], 0.002f, 1e-8f);
    EXPECT_NEAR(o.akappa4amp, 0.012f, 1e-8f);
    EXPECT_NEAR(o.akappa_out[1], 0.012f, 1e-8f);
    EXPECT_FLOAT_EQ(o.ampxkappa_out[1], o.amp_out[1] * std::exp(-M_PI * 0.012 * o.freq_out[1]));

    // Inside the interval, at the quarter-wavelength depth of 5 Hz.
    const Built grid = construct(model, 3, 1.0f, 5.0f, 0.01f);
    const auto& g = *grid.out;
    const double z = g.d2lyrbot[1];
    // For 200 m/s the 5 Hz bottom lies at 10 m, halfway down, and the expected kappa is 0.0005 +
    // 0.00025 = 0.00075.
    const double expected = c.v_top == c.v_bot ? z * 0.01 / 200 + 0.5 * (0.001 / 200) * z * z : 0.0001 * z;
    EXPECT_NEAR(g.akappa2lyrbot[1], expected, 1e-8);
    // The damping uses 0.012 for all three layers, also for the first, whose own kappa is smaller
    // because its bottom lies inside the model.
    for (int i = 1; i <= 3; ++i) {
      EXPECT_FLOAT_EQ(g.ampxkappa_out[i], g.amp_out[i] * std::exp(-M_PI * 0.012 * g.freq_out[i]));
    }
  }
}

// Two intervals: a velocity gradient (100 to 300 m/s, 1/Q proportional to
// velocity) over a constant velocity of 300 m/s, with density and 1/Q
// gradients that differ between the intervals.  A layer bottom inside the
// second interval must take that interval's gradients, not the first one's.
TEST(Construction, LayerBottomsTakeTheGradientsOfTheirOwnInterval) {
  const std::initializer_list<Point> model = {
      {0, 100, 1.8f, 0.01f}, {20, 300, 2.2f, 0.03f}, {40, 300, 3.0f, 0.05f}};
  const double tt_20 = 0.1 * std::log(3.0);  // (20/200) ln 3
  // 36 + 4 = 40, with the density slope 0.02 of the upper interval; the lower one has 0.04.
  const double densint_20 = 1.8 * 20 + 0.5 * 0.02 * 20 * 20;
  const double kappa_20 = 1e-4 * 20;  // 1/Q over v is 1e-4 s/m throughout the gradient

  // 5 Hz (0.05 s) falls in the gradient, 1.6 Hz (0.15625 s) in the constant interval.
  const Built grid = construct(model, 2, 1.6f, 5.0f);
  const auto& g = *grid.out;
  const double z1 = 10.0 * (std::exp(0.5) - 1.0);
  // The 0.04639 s left after the gradient cover 13.92 m at 300 m/s, so the second bottom is at
  // 33.92 m.
  const double dz2 = 300.0 * (0.15625 - tt_20);
  const double densint1 = 1.8 * z1 + 0.5 * 0.02 * z1 * z1;
  const double densint2 = densint_20 + 2.2 * dz2 + 0.5 * 0.04 * dz2 * dz2;
  const double kappa2 = kappa_20 + 0.03 * dz2 / 300 + 0.5 * (0.001 / 300) * dz2 * dz2;
  EXPECT_NEAR(g.d2lyrbot[1], z1, 2e-5);
  EXPECT_NEAR(g.d2lyrbot[2], 20.0 + dz2, 4e-5);
  EXPECT_NEAR(g.avgdens2lyrbot[1], densint1 / z1, 1e-6);
  EXPECT_NEAR(g.avgdens2lyrbot[2], densint2 / (20.0 + dz2), 1e-6);
  // The layer runs from 6.49 to 33.92 m across the point at 20 m, so its density needs the
  // integrals of both intervals.
  EXPECT_NEAR(g.dens_layer[2], (densint2 - densint1) / (20.0 + dz2 - z1), 1e-5);
  EXPECT_NEAR(g.akappa2lyrbot[1], 1e-4 * z1, 1e-8);
  EXPECT_NEAR(g.akappa2lyrbot[2], kappa2, 1e-8);
  EXPECT_NEAR(g.vel_layer[2], (20.0 + dz2 - z1) / (0.15625 - 0.05), 2e-3);

  // At the model's own points.
  const Built own = construct(model, 0);
  const auto& o = *own.out;
  ASSERT_EQ(o.nout, 2);
  EXPECT_NEAR(o.tt2lyrbot[2], tt_20 + 20.0 / 300, 1e-7);
  EXPECT_NEAR(o.avgdens2lyrbot[2], (densint_20 + 2.2 * 20 + 0.5 * 0.04 * 400) / 40, 1e-6);
  // The mean of 2.2 and 3.0, as the density is linear within the interval.
  EXPECT_NEAR(o.dens_layer[2], 2.6, 1e-5);
  EXPECT_NEAR(o.qi_layer[2], 0.04, 1e-6);  // the mean 1/Q of a constant-velocity interval
  EXPECT_NEAR(o.akappa4amp, kappa_20 + 20 * 0.04 / 300, 1e-8);
}

TEST(Construction, ObliqueIncidenceAngles) {
  const Built r = construct(kHomogeneous, 0, 1.0f, 5.0f, 0.0f, 30.0f);
  const double aoi = std::asin(0.5 * 300.0 / 600.0) * 180.0 / M_PI;
  EXPECT_NEAR(r.out->avgaoi2lyrbot[1], aoi, 1e-4);
  // The cosine ratio 0.8660 / 0.9682 lowers the amplification from 1.581 to about 1.495.
  const double amp = std::sqrt(2.5) * std::sqrt(std::cos(M_PI / 6) / std::cos(aoi * M_PI / 180));
  EXPECT_NEAR(r.out->amp_out[1], amp, 1e-5);
}

TEST(Construction, CapacitiesAreInputErrors) {
  auto model = std::make_unique<qwl::piecewise_continuous_model>();
  auto out = std::make_unique<qwl::constant_velocity_model>();
  // Fills the model up to its last entry, one point per metre, so that only the count passed to a
  // call decides whether it fits.
  for (int k = 1; k <= qwl::MLAYR; ++k) {
    model->depth[k] = static_cast<float>(k - 1);
    model->vel[k] = 100.0f;
    model->dens[k] = 2.0f;
  }
  float freqlow = 1.0f;
  // All calls share one model, and those that get past the first checks leave their half-space
  // point in it. The later calls therefore check only the absence of an error and the number of
  // layers.
  auto call = [&](int n, int nfreq_in) {
    qwl::construct_constant_velocity_model(n, *model, 600, 2.5f, 0, 0, 0, freqlow, 10.0f, nfreq_in,
                                           true, *out);
  };
  EXPECT_THROW(call(qwl::MLAYR, 10), qwl::InputError);           // no room for the half-space
  EXPECT_THROW(call(0, 10), qwl::InputError);
  EXPECT_THROW(call(100, qwl::MNFREQS + 1), qwl::InputError);
  EXPECT_THROW(call(100, -qwl::MNFREQS - 1), qwl::InputError);
  // Unlike the refusals above, this one comes after the integration, when the intervals are
  // counted.
  EXPECT_THROW(call(qwl::MNFREQS + 2, 0), qwl::InputError);      // 4001 intervals
  EXPECT_NO_THROW(call(qwl::MNFREQS + 1, 0));                   // 4000 intervals fit
  EXPECT_EQ(out->nout, qwl::MNFREQS);
  // Both limits at once: the half-space takes the last model point, and the grid has as many
  // frequencies as allowed.
  EXPECT_NO_THROW(call(qwl::MLAYR - 1, -qwl::MNFREQS));
  EXPECT_EQ(out->nout, qwl::MNFREQS);
}

}  // namespace
