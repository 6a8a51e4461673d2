#include "fullres.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <bit>
#include <cstdint>
#include <cstring>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "capacities.h"
#include "errors.h"
#include "fullres_reference.h"

namespace {

using cfloat = std::complex<float>;
using cdouble = std::complex<double>;

const double PI = 3.14159265358979323846;


// A layer stack numbered from 1, with the tops of the layers in z.
struct Stack {
  std::vector<float> z{0.0f}, h{0.0f}, vs{0.0f}, rho{0.0f}, qis{0.0f};
  float betan = 0.0f, rhon = 0.0f;

  Stack& layer(float thick, float v, float r, float q = 0.0f) {
    const float top = z.size() == 1 ? 0.0f : z.back() + h.back();
    z.push_back(top);
    h.push_back(thick);
    vs.push_back(v);
    rho.push_back(r);
    qis.push_back(q);
    return *this;
  }
  Stack& halfspace(float v, float r) {
    betan = v;
    rhon = r;
    return *this;
  }
  int nlay() const { return static_cast<int>(h.size()) - 1; }
};

// Runs the routine on a copy of the stack's in/out values.
struct Result {
  int nlay;
  float betan, rhon, theta;
  std::vector<cfloat> amp;
};

Result run(const Stack& s, const std::vector<float>& freqs, float theta_deg = 0.0f,
        float zdepth = 0.0f, int nlay_src = 9999) {
  std::vector<float> f{0.0f};
  f.insert(f.end(), freqs.begin(), freqs.end());
  Result r{s.nlay(), s.betan, s.rhon, theta_deg, std::vector<cfloat>(qwl::MNFREQS + 1)};
  qwl::FullresAmpComputations(s.z.data(), s.h.data(), s.vs.data(), s.rho.data(), s.qis.data(),
                              r.nlay, nlay_src, r.betan, r.rhon, r.theta, zdepth, f.data(),
                              static_cast<int>(freqs.size()), r.amp.data(), qwl::MLAYR,
                              qwl::MNFREQS);
  return r;
}

// Independent reference: displacement and stress carried down from the free
// surface (u = 2, stress 0) by the 2x2 layer propagator, in double precision.
// Returns the displacement at zdepth divided by twice the incident amplitude.
cdouble reference(const Stack& s, double f, double theta_deg, double zdepth) {
  const double w = 2.0 * PI * f;
  const double p = std::sin(theta_deg * PI / 180.0) / s.betan;
  auto mu_of = [](double v, double r, double q) {
    const cdouble d(1.0, 0.5 * q);
    return r * v * v * d * d;
  };
  auto eta_of = [&](double r, cdouble mu) {
    cdouble a = r / mu - p * p;
    if (a.imag() == 0.0) a = cdouble(a.real(), 0.0);
    return std::sqrt(a);
  };
  cdouble u = 2.0, t = 0.0;
  auto propagate = [&](cdouble mu, cdouble eta, double d) {
    const cdouble k = w * eta, c = std::cos(k * d), sn = std::sin(k * d);
    const cdouble imp = mu * k;
    const cdouble u2 = (std::abs(imp) == 0.0) ? u + t * d / mu : c * u + sn * t / imp;
    const cdouble t2 = -imp * sn * u + c * t;
    u = u2;
    t = t2;
  };
  double top = 0.0;
  cdouble ur;
  bool found = false;
  for (int i = 1; i <= s.nlay(); ++i) {
    const cdouble mu = mu_of(s.vs[i], s.rho[i], s.qis[i]);
    const cdouble eta = eta_of(s.rho[i], mu);
    if (!found && zdepth < top + s.h[i]) {
      const cdouble u0 = u, t0 = t;
      propagate(mu, eta, zdepth - top);
      ur = u;
      u = u0;
      t = t0;
      found = true;
    }
    propagate(mu, eta, s.h[i]);
    top += s.h[i];
  }
  const cdouble mun = mu_of(s.betan, s.rhon, 0.0);
  const cdouble etan = eta_of(s.rhon, mun);
  // Half-space: u = A e^(i w eta d) + B e^(-i w eta d), stress = i w mu eta (A e.. - B e..).
  const cdouble an = (w == 0.0) ? 0.5 * u : 0.5 * (u + t / (cdouble(0.0, 1.0) * w * mun * etan));
  if (!found) {
    const cdouble bn = u - an;
    const cdouble ph(0.0, w * etan.real() * (zdepth - top));
    ur = an * std::exp(ph) + bn * std::exp(-ph);
  }
  return ur / (2.0 * an);
}

TEST(FullresAmpComputations, StackOfHalfSpaceMaterialHasUnitMagnitude) {
  Stack s;
  s.layer(10.0f, 500.0f, 2.0f).layer(25.0f, 500.0f, 2.0f).layer(7.5f, 500.0f, 2.0f);
  s.halfspace(500.0f, 2.0f);
  const std::vector<float> freqs{0.0f, 0.3f, 1.0f, 4.7f, 12.5f, 33.0f, 100.0f};
  const Result r = run(s, freqs);
  const double T = 42.5 / 500.0;
  for (size_t k = 0; k < freqs.size(); ++k) {
    const cfloat vv = r.amp[k + 1];
    EXPECT_NEAR(std::abs(vv), 1.0, 1e-5) << freqs[k];
    const cdouble expect = std::exp(cdouble(0.0, -2.0 * PI * freqs[k] * T));
    EXPECT_NEAR(vv.real(), expect.real(), 2e-4) << freqs[k];
    EXPECT_NEAR(vv.imag(), expect.imag(), 2e-4) << freqs[k];
  }
}

// One uniform layer, or the same layer split in two, over a half-space:
// 1/(cos kH + I alpha sin kH).
TEST(FullresAmpComputations, UniformLayerOverHalfSpace) {
  const float v = 300.0f, r = 1.8f, vn = 900.0f, rn = 2.4f, H = 30.0f;
  Stack one, two;
  one.layer(H, v, r).halfspace(vn, rn);
  two.layer(12.0f, v, r).layer(18.0f, v, r).halfspace(vn, rn);
  const double alpha = double(r) * v / (double(rn) * vn);
  const float f0 = v / (4.0f * H);  // 2.5 Hz
  const std::vector<float> freqs{0.0f, 0.7f, f0, 4.1f, 3.0f * f0, 17.3f};
  for (const Stack* s : {&one, &two}) {
    const Result res = run(*s, freqs);
    for (size_t k = 0; k < freqs.size(); ++k) {
      const double kH = 2.0 * PI * freqs[k] / v * H;
      const cdouble expect = 1.0 / cdouble(std::cos(kH), alpha * std::sin(kH));
      EXPECT_NEAR(res.amp[k + 1].real(), expect.real(), 1e-4 * std::abs(expect)) << freqs[k];
      EXPECT_NEAR(res.amp[k + 1].imag(), expect.imag(), 1e-4 * std::abs(expect)) << freqs[k];
    }
    EXPECT_EQ(res.amp[1], cfloat(1.0f, 0.0f));                      // frequency 0
    EXPECT_NEAR(std::abs(res.amp[3]), 1.0 / alpha, 1e-4 / alpha);  // quarter-wavelength peak
  }
}

// Oblique incidence, also with a layer faster than the half-space in which the
// wave is evanescent (the propagator does not depend on the root's sign there).
TEST(FullresAmpComputations, ObliqueIncidenceAgreesWithPropagator) {
  Stack s, fast;
  s.layer(8.0f, 180.0f, 1.7f, 0.04f).layer(20.0f, 420.0f, 1.9f, 0.02f).halfspace(1200.0f, 2.5f);
  fast.layer(8.0f, 180.0f, 1.7f, 0.04f).layer(5.0f, 2000.0f, 2.3f);
  fast.layer(20.0f, 420.0f, 1.9f, 0.02f).halfspace(1000.0f, 2.5f);
  const std::vector<float> freqs{0.5f, 3.0f, 9.0f, 21.0f};
  for (const Stack* st : {&s, &fast}) {
    const Result r = run(*st, freqs, 60.0f);
    for (size_t k = 0; k < freqs.size(); ++k) {
      const cdouble expect = reference(*st, freqs[k], 60.0, 0.0);
      EXPECT_NEAR(std::abs(cdouble(r.amp[k + 1]) - expect), 0.0, 1e-4 * std::abs(expect))
          << freqs[k];
    }
  }
}

// Sixteen layers of 200 to 2530 m/s over a half-space of 205 m/s at 26.6
// degrees: the layers above 458 m/s are elastic and faster than the apparent
// horizontal velocity, so their waves are evanescent.  Their growth over the
// stack once overflowed into NaN at the higher frequencies; the response is
// finite and small, at the free surface and at receivers inside such layers.
TEST(FullresAmpComputations, EvanescentElasticLayersAgreeWithPropagator) {
  Stack s;
  for (int i = 1; i <= 16; ++i) {
    const float v = 200.0f * std::pow(2530.0f / 200.0f, static_cast<float>(i - 1) / 15.0f);
    s.layer(4.0f + 2.0f * static_cast<float>(i), v, 1.8f + 0.03f * static_cast<float>(i),
            v > 458.0f ? 0.0f : 0.02f);
  }
  s.halfspace(205.0f, 2.0f);
  std::vector<float> freqs;
  for (int k = 0; k < 455; ++k) freqs.push_back(50.0f * std::pow(0.002f, k / 454.0f));
  // The free surface, inside evanescent layers 10 (126-150 m) and 15
  // (266-300 m), at the top of layer 16, and in the half-space (from 336 m).
  for (float zd : {0.0f, 140.0f, 290.0f, 300.0f, 350.0f}) {
    const Result r = run(s, freqs, 26.6f, zd);
    int nonzero = 0;
    for (size_t k = 0; k < freqs.size(); ++k) {
      const cfloat vv = r.amp[k + 1];
      ASSERT_TRUE(std::isfinite(vv.real()) && std::isfinite(vv.imag()))
          << "zdepth " << zd << " f " << freqs[k];
      const cdouble expect = reference(s, freqs[k], 26.6, zd);
      EXPECT_NEAR(std::abs(cdouble(vv) - expect), 0.0, 2e-4 * std::abs(expect) + 1e-18)
          << "zdepth " << zd << " f " << freqs[k];
      if (vv != cfloat(0.0f, 0.0f)) ++nonzero;
    }
    EXPECT_GT(nonzero, 100) << "zdepth " << zd;
  }
}

TEST(FullresAmpComputations, ThetaReturnedInRadians) {
  Stack s;
  s.layer(10.0f, 300.0f, 2.0f).halfspace(600.0f, 2.0f);
  EXPECT_EQ(run(s, {1.0f}, 30.0f).theta, 0.5235988f);
  EXPECT_EQ(run(s, {}, 30.0f).theta, 0.5235988f);
  EXPECT_EQ(run(s, {1.0f}, 0.0f).theta, 0.0f);
}

TEST(FullresAmpComputations, LayerNlaySrcBecomesHalfSpace) {
  Stack five;
  five.layer(5.0f, 200.0f, 1.8f, 0.03f).layer(10.0f, 350.0f, 1.9f, 0.02f);
  five.layer(15.0f, 700.0f, 2.2f, 0.5f).layer(20.0f, 5.0f, 9.0f, 0.9f).layer(1.0f, 1.0f, 1.0f);
  five.halfspace(3000.0f, 2.7f);
  Stack two;
  two.layer(5.0f, 200.0f, 1.8f, 0.03f).layer(10.0f, 350.0f, 1.9f, 0.02f).halfspace(700.0f, 2.2f);
  const std::vector<float> freqs{0.0f, 2.0f, 7.5f, 30.0f};

  const Result moved = run(five, freqs, 20.0f, 0.0f, 3);
  EXPECT_EQ(moved.nlay, 2);
  EXPECT_EQ(moved.betan, 700.0f);
  EXPECT_EQ(moved.rhon, 2.2f);
  const Result plain = run(two, freqs, 20.0f);
  for (size_t k = 1; k <= freqs.size(); ++k) EXPECT_EQ(moved.amp[k], plain.amp[k]);

  for (int src : {6, 7, 9999}) {
    const Result kept = run(five, freqs, 20.0f, 0.0f, src);
    EXPECT_EQ(kept.nlay, 5);
    EXPECT_EQ(kept.betan, 3000.0f);
    EXPECT_EQ(kept.rhon, 2.7f);
  }
}

TEST(FullresAmpComputations, NoFrequenciesLeavesResponseButChangesInputs) {
  Stack s;
  s.layer(5.0f, 200.0f, 1.8f).layer(10.0f, 350.0f, 1.9f).layer(15.0f, 700.0f, 2.2f);
  s.halfspace(3000.0f, 2.7f);
  std::vector<float> f(qwl::MNFREQS + 1, 1.0f);
  for (int nfreq : {0, -3}) {
    std::vector<cfloat> amp(qwl::MNFREQS + 1, cfloat(-7.0f, 3.0f));
    int nlay = 3;
    float betan = s.betan, rhon = s.rhon, theta = 30.0f;
    qwl::FullresAmpComputations(s.z.data(), s.h.data(), s.vs.data(), s.rho.data(), s.qis.data(),
                                nlay, 3, betan, rhon, theta, 0.0f, f.data(), nfreq, amp.data(),
                                qwl::MLAYR, qwl::MNFREQS);
    EXPECT_EQ(theta, 0.5235988f);
    EXPECT_EQ(nlay, 2);
    EXPECT_EQ(betan, 700.0f);
    EXPECT_EQ(rhon, 2.2f);
    for (const cfloat& a : amp) ASSERT_EQ(a, cfloat(-7.0f, 3.0f));
  }
}

TEST(FullresAmpComputations, EntriesBeyondNfreqUntouched) {
  Stack s;
  s.layer(10.0f, 300.0f, 2.0f).halfspace(600.0f, 2.0f);
  std::vector<float> f{0.0f, 1.0f, 2.0f, 3.0f};
  std::vector<cfloat> amp(qwl::MNFREQS + 1, cfloat(-7.0f, 3.0f));
  int nlay = 1;
  float betan = 600.0f, rhon = 2.0f, theta = 0.0f;
  qwl::FullresAmpComputations(s.z.data(), s.h.data(), s.vs.data(), s.rho.data(), s.qis.data(),
                              nlay, 9999, betan, rhon, theta, 0.0f, f.data(), 3, amp.data(),
                              qwl::MLAYR, qwl::MNFREQS);
  EXPECT_NE(amp[3], cfloat(-7.0f, 3.0f));
  EXPECT_EQ(amp[0], cfloat(-7.0f, 3.0f));
  EXPECT_EQ(amp[4], cfloat(-7.0f, 3.0f));
}

// A strongly attenuating layer: facr = w H q / (2 vs (1 + q^2/4)) at vertical
// incidence.  Just below the e^-50 limit the response is tiny but not zero;
// beyond it the response is exactly zero, at the free surface and buried.
TEST(FullresAmpComputations, CutOffsGiveExactZeros) {
  const float v = 200.0f, H = 100.0f, q = 0.5f;
  Stack s;
  s.layer(H, v, 2.0f, q).halfspace(800.0f, 2.2f);
  const double per_hz = 2.0 * PI * H * q / (2.0 * v * (1.0 + q * q / 4.0));
  const float f_below = static_cast<float>(49.0 / per_hz);
  const float f_beyond = static_cast<float>(51.0 / per_hz);
  const float f_far = static_cast<float>(400.0 / per_hz);
  const Result surf = run(s, {f_below, f_beyond, f_far});
  EXPECT_GT(std::abs(surf.amp[1]), 0.0f);
  EXPECT_LT(std::abs(surf.amp[1]), 1e-19f);
  EXPECT_EQ(surf.amp[2], cfloat(0.0f, 0.0f));
  EXPECT_EQ(surf.amp[3], cfloat(0.0f, 0.0f));
  const Result buried = run(s, {f_beyond, f_far}, 0.0f, 1.0f);
  EXPECT_EQ(buried.amp[1], cfloat(0.0f, 0.0f));
  EXPECT_EQ(buried.amp[2], cfloat(0.0f, 0.0f));
  // Below the stack the exponents cancel: no cut-off, a finite response.
  const Result below = run(s, {f_far}, 0.0f, 150.0f);
  EXPECT_TRUE(std::isfinite(std::abs(below.amp[1])));
  EXPECT_GT(std::abs(below.amp[1]), 0.1f);
}

// A receiver near the bottom of that layer: the factor carried down to its top
// is far below e^-50, but the wave has grown back on its way down to the
// receiver, so the response is the propagator's, not zero.
TEST(FullresAmpComputations, BuriedCutOffCountsTheGrowthDownToTheReceiver) {
  const float v = 200.0f, H = 100.0f, q = 0.5f;
  Stack s;
  s.layer(H, v, 2.0f, q).halfspace(800.0f, 2.2f);
  const double per_hz = 2.0 * PI * H * q / (2.0 * v * (1.0 + q * q / 4.0));
  const std::vector<float> freqs{static_cast<float>(51.0 / per_hz), static_cast<float>(80.0 / per_hz)};
  for (float zd : {99.0f, 99.9f}) {
    const Result r = run(s, freqs, 0.0f, zd);
    for (size_t k = 0; k < freqs.size(); ++k) {
      const cdouble expect = reference(s, freqs[k], 0.0, zd);
      EXPECT_GT(std::abs(expect), 0.1);
      EXPECT_NEAR(std::abs(cdouble(r.amp[k + 1]) - expect), 0.0, 1e-3 * std::abs(expect))
          << "zdepth " << zd << " f " << freqs[k];
    }
  }
}

// Two further layers under a layer whose growth exponent is past the limit, so
// that Q12 and Q22 are dropped there; the response still matches the reference.
TEST(FullresAmpComputations, DroppedTermsKeepRecursionFinite) {
  Stack s;
  s.layer(2000.0f, 150.0f, 1.8f, 0.2f).layer(30.0f, 400.0f, 2.0f, 0.01f);
  s.halfspace(1500.0f, 2.4f);
  const Result r = run(s, {50.0f, 200.0f}, 0.0f, 2010.0f);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_TRUE(std::isfinite(r.amp[k].real()));
    EXPECT_TRUE(std::isfinite(r.amp[k].imag()));
  }
  const cdouble expect = reference(s, 50.0, 0.0, 2010.0);
  EXPECT_NEAR(std::abs(cdouble(r.amp[1]) - expect), 0.0, 1e-4 * std::abs(expect));
}

// Buried receivers against the propagator: inside layers, at a layer top,
// at the bottom of the stack and inside the half-space, vertical and oblique.
TEST(FullresAmpComputations, BuriedReceiverAgreesWithPropagator) {
  Stack s;
  s.layer(6.0f, 160.0f, 1.7f, 0.05f).layer(14.0f, 320.0f, 1.9f, 0.03f);
  s.layer(30.0f, 650.0f, 2.1f, 0.01f).halfspace(1400.0f, 2.5f);
  struct Case {
    float zdepth, theta;
  };
  const Case cases[] = {{0.5f, 0.0f},  {3.0f, 0.0f},  {6.0f, 0.0f},   {13.0f, 25.0f},
                        {20.0f, 0.0f}, {44.0f, 0.0f}, {50.0f, 25.0f}, {73.0f, 0.0f},
                        {73.0f, 35.0f}};
  const std::vector<float> freqs{0.0f, 1.3f, 4.0f, 11.0f, 27.0f};
  for (const Case& c : cases) {
    const Result r = run(s, freqs, c.theta, c.zdepth);
    for (size_t k = 0; k < freqs.size(); ++k) {
      const cdouble expect = reference(s, freqs[k], c.theta, c.zdepth);
      EXPECT_NEAR(std::abs(cdouble(r.amp[k + 1]) - expect), 0.0, 2e-4 * std::abs(expect))
          << "zdepth " << c.zdepth << " theta " << c.theta << " f " << freqs[k];
    }
  }
}

// A single layer: zdepth 0 is the free surface, a receiver in the half-space
// sees the full field there; with the half-space moved up a receiver below
// the new top is in that half-space.
TEST(FullresAmpComputations, BuriedReceiverSingleLayerAndMovedHalfSpace) {
  Stack one;
  one.layer(30.0f, 300.0f, 1.8f).halfspace(900.0f, 2.4f);
  const std::vector<float> freqs{0.0f, 2.5f, 6.0f};
  for (float zd : {0.0f, 10.0f, 30.0f, 45.0f}) {
    const Result r = run(one, freqs, 0.0f, zd);
    for (size_t k = 0; k < freqs.size(); ++k) {
      const cdouble expect = reference(one, freqs[k], 0.0, zd);
      // At 2.5 Hz the bottom of the layer is a node: compare against a floor there.
      EXPECT_NEAR(std::abs(cdouble(r.amp[k + 1]) - expect), 0.0, 1e-4 * std::abs(expect) + 1e-6)
          << "zdepth " << zd << " f " << freqs[k];
    }
  }
  // Free surface of one layer: 1/(cos kH + I alpha sin kH), 1/alpha at 2.5 Hz.
  EXPECT_NEAR(std::abs(run(one, freqs).amp[2]), 900.0 * 2.4 / (300.0 * 1.8), 1e-3);

  Stack three;
  three.layer(5.0f, 200.0f, 1.8f, 0.03f).layer(10.0f, 350.0f, 1.9f, 0.02f);
  three.layer(40.0f, 700.0f, 2.2f, 0.5f).halfspace(3000.0f, 2.7f);
  Stack two;
  two.layer(5.0f, 200.0f, 1.8f, 0.03f).layer(10.0f, 350.0f, 1.9f, 0.02f).halfspace(700.0f, 2.2f);
  const Result moved = run(three, freqs, 0.0f, 25.0f, 3);
  for (size_t k = 0; k < freqs.size(); ++k) {
    const cdouble expect = reference(two, freqs[k], 0.0, 25.0);
    EXPECT_NEAR(std::abs(cdouble(moved.amp[k + 1]) - expect), 0.0, 1e-4 * std::abs(expect));
  }
}

TEST(FullresAmpComputations, RefusesInputsBeyondItsLimits) {
  Stack s;
  s.layer(5.0f, 200.0f, 1.8f).layer(10.0f, 350.0f, 1.9f).layer(15.0f, 700.0f, 2.2f);
  s.halfspace(3000.0f, 2.7f);
  std::vector<float> f(qwl::MNFREQS + 2, 1.0f);
  struct Case {
    int nlay, nlay_src, nfreq, mlayr, mnfreqs;
    float zdepth;
  };
  const Case cases[] = {
      {3, 9999, 2, 3, 4000, 0.0f},  // 3 layers + half-space need 4 entries
      {3, 3, 2, 2, 4000, 0.0f},     // 2 layers after moving up need 3
      {3, 9999, 5, 10, 4, 0.0f},    // more frequencies than CmplxAmp holds
      {3, 1, 2, 10, 4000, 0.0f},    // no layer above the half-space
      {3, 0, 2, 10, 4000, 0.0f},
      {3, -4, 2, 10, 4000, 0.0f},
      {0, 9999, 2, 10, 4000, 0.0f},
      {3, 9999, 2, 10, 4000, -1.0f},  // receiver above the free surface
  };
  for (const Case& c : cases) {
    std::vector<cfloat> amp(c.mnfreqs + 1, cfloat(-7.0f, 3.0f));
    int nlay = c.nlay;
    float betan = s.betan, rhon = s.rhon, theta = 30.0f;
    EXPECT_THROW(qwl::FullresAmpComputations(s.z.data(), s.h.data(), s.vs.data(), s.rho.data(),
                                             s.qis.data(), nlay, c.nlay_src, betan, rhon, theta,
                                             c.zdepth, f.data(), c.nfreq, amp.data(), c.mlayr,
                                             c.mnfreqs),
                 qwl::InputError)
        << c.nlay << " " << c.nlay_src << " " << c.nfreq;
    EXPECT_EQ(nlay, c.nlay);
    EXPECT_EQ(theta, 30.0f);
    for (const cfloat& a : amp) ASSERT_EQ(a, cfloat(-7.0f, 3.0f));
  }
  // Exactly at the capacities is accepted.
  std::vector<cfloat> amp(5);
  int nlay = 3;
  float betan = s.betan, rhon = s.rhon, theta = 0.0f;
  EXPECT_NO_THROW(qwl::FullresAmpComputations(s.z.data(), s.h.data(), s.vs.data(), s.rho.data(),
                                              s.qis.data(), nlay, 9999, betan, rhon, theta, 0.0f,
                                              f.data(), 4, amp.data(), 4, 4));
}

// The loop over frequencies against the scalar loop it replaced: every
// response the same float, bit for bit, with both builds of the loop.
struct BitwiseCase {
  std::string name;
  Stack stack;
  std::vector<float> freqs;
  float theta, zdepth;
  int nlay_src;
};

// A random stack of nlay layers.  Each layer is damped, elastic or, at
// oblique incidence, elastic and faster than the apparent horizontal velocity
// (evanescent); `thick` makes layers thick enough for the e^-50 cut-offs and
// for the phases beyond the vector loop's range.
BitwiseCase random_case(std::mt19937& rng, int nlay, int nfreq, bool oblique, bool thick) {
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  BitwiseCase c;
  c.theta = oblique ? 5.0f + 80.0f * u(rng) : 0.0f;
  const float betan = 300.0f + 2700.0f * u(rng);
  const float vfast = betan / std::sin(c.theta * static_cast<float>(PI) / 180.0f);
  c.stack.halfspace(betan, 2.0f + 0.8f * u(rng));
  for (int i = 1; i <= nlay; ++i) {
    const float kind = u(rng);
    const float hmax = thick ? 3000.0f : (nlay > 100 ? 8.0f : 60.0f);
    const float thickness = 0.01f + hmax * u(rng) * u(rng);
    const float rho = 1.5f + u(rng);
    if (kind < 0.5f) {
      c.stack.layer(thickness, 80.0f + 3000.0f * u(rng), rho, 0.001f + 0.3f * u(rng) * u(rng));
    } else if (kind < 0.75f || !oblique) {
      c.stack.layer(thickness, 80.0f + 3000.0f * u(rng), rho);
    } else {
      c.stack.layer(thickness, vfast * (1.01f + 2.0f * u(rng)), rho);
    }
  }
  const float fmax = thick ? 1000.0f : 100.0f;
  for (int k = 0; k < nfreq; ++k) c.freqs.push_back(k == nfreq - 1 ? 0.0f : fmax * u(rng));
  c.zdepth = 0.0f;
  c.nlay_src = 99999;
  return c;
}

std::vector<BitwiseCase> bitwise_cases() {
  std::mt19937 rng(20240611);
  std::vector<BitwiseCase> cases;
  struct Shape {
    int nlay, nfreq;
    bool thick;
  };
  const Shape shapes[] = {{1, 1, false},   {1, 37, false},  {2, 8, false},    {3, 455, false},
                          {7, 101, true},  {30, 400, false}, {30, 64, true},  {200, 123, false},
                          {1000, 16, false}, {4000, 9, false}, {4000, 2, true}};
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  for (const Shape& sh : shapes) {
    for (bool oblique : {false, true}) {
      BitwiseCase c = random_case(rng, sh.nlay, sh.nfreq, oblique, sh.thick);
      const std::string base = std::to_string(sh.nlay) + " layers, " + std::to_string(sh.nfreq) +
                               " frequencies" + (oblique ? ", oblique" : ", vertical") +
                               (sh.thick ? ", thick" : "");
      const Stack& s = c.stack;
      const int nl = s.nlay();
      const float bottom = s.z[nl] + s.h[nl];
      const int k = 1 + static_cast<int>(u(rng) * static_cast<float>(nl - 1));
      struct Receiver {
        const char* what;
        float zdepth;
        int nlay_src;
      };
      const Receiver receivers[] = {
          {"free surface", 0.0f, 99999},
          {"inside a layer", s.z[k] + s.h[k] * u(rng), 99999},
          {"at a layer top", s.z[k], 99999},
          {"at the top of the half-space", bottom, 99999},
          {"in the half-space", bottom * (1.0f + u(rng)), 99999},
          {"free surface, half-space moved up", 0.0f, nl >= 2 ? k + 1 : 99999},
      };
      for (const Receiver& r : receivers) {
        c.name = base + ", " + r.what;
        c.zdepth = r.zdepth;
        c.nlay_src = r.nlay_src;
        cases.push_back(c);
      }
    }
  }
  // Stacks that take the scalar steps: phases beyond 2^20, a negative 1/Q
  // whose growth exponent is positive, and exact cut-off boundaries.
  Stack far;
  far.layer(2.0e5f, 90.0f, 1.8f, 0.0001f).layer(30.0f, 400.0f, 2.0f).halfspace(1500.0f, 2.4f);
  cases.push_back({"phases beyond the vector range", far, {900.0f, 700.0f, 1.0f, 0.3f, 0.0f}, 10.0f, 0.0f, 99999});
  Stack grow;
  grow.layer(20.0f, 200.0f, 1.8f, -0.05f).layer(30.0f, 400.0f, 2.0f, 0.02f).halfspace(1500.0f, 2.4f);
  cases.push_back({"negative 1/Q", grow, {40.0f, 7.0f, 1.0f, 0.0f}, 0.0f, 25.0f, 99999});
  // Negative frequencies: in an evanescent layer the phase is then -0.
  Stack fast;
  fast.layer(8.0f, 180.0f, 1.7f, 0.04f).layer(5.0f, 2000.0f, 2.3f).layer(20.0f, 420.0f, 1.9f);
  fast.halfspace(1000.0f, 2.5f);
  cases.push_back({"negative frequencies", fast, {-30.0f, -1.0f, -0.0f, 0.0f, 2.0f}, 60.0f, 10.0f, 99999});
  return cases;
}

void expect_same_bits(const BitwiseCase& c, qwl::fullres_detail::Kernel kernel) {
  const Stack& s = c.stack;
  std::vector<float> f{0.0f};
  f.insert(f.end(), c.freqs.begin(), c.freqs.end());
  const int nfreq = static_cast<int>(c.freqs.size());
  int nlay_old = s.nlay(), nlay_new = s.nlay();
  float betan_old = s.betan, rhon_old = s.rhon, theta_old = c.theta;
  float betan_new = s.betan, rhon_new = s.rhon, theta_new = c.theta;
  // Entry nfreq + 1 must be left as it was.
  std::vector<cfloat> want(nfreq + 2, cfloat(-7.0f, 3.0f)), got(nfreq + 2, cfloat(-7.0f, 3.0f));
  fullres_reference::scalar_loop(s.z.data(), s.h.data(), s.vs.data(), s.rho.data(), s.qis.data(), nlay_old,
                        c.nlay_src, betan_old, rhon_old, theta_old, c.zdepth, f.data(), nfreq,
                        want.data());
  qwl::fullres_detail::FullresAmpComputationsWith(
      kernel, s.z.data(), s.h.data(), s.vs.data(), s.rho.data(), s.qis.data(), nlay_new, c.nlay_src,
      betan_new, rhon_new, theta_new, c.zdepth, f.data(), nfreq, got.data(), qwl::MLAYR,
      nfreq + 1);
  EXPECT_EQ(nlay_new, nlay_old) << c.name;
  EXPECT_EQ(betan_new, betan_old) << c.name;
  EXPECT_EQ(rhon_new, rhon_old) << c.name;
  EXPECT_EQ(theta_new, theta_old) << c.name;
  int differ = 0;
  for (int k = 1; k <= nfreq + 1; ++k) {
    if (std::memcmp(&want[k], &got[k], sizeof(cfloat)) != 0 && differ++ < 3) {
      ADD_FAILURE() << c.name << ": frequency " << k << " (" << f[std::min(k, nfreq)] << " Hz) gives "
                    << got[k] << ", the scalar loop " << want[k];
    }
  }
  EXPECT_EQ(differ, 0) << c.name;
}

TEST(FullresAmpComputations, LoopOverFrequenciesGivesTheScalarLoopsBits) {
  const std::vector<BitwiseCase> cases = bitwise_cases();
  using qwl::fullres_detail::Kernel;
  for (Kernel kernel : {Kernel::baseline, Kernel::avx2, Kernel::avx512, Kernel::automatic}) {
    if (!qwl::fullres_detail::kernel_available(kernel)) {
      std::cout << "[ SKIPPED  ] this processor has no " << (kernel == Kernel::avx2 ? "AVX2" : "AVX-512") << "\n";
      continue;
    }
    for (const BitwiseCase& c : cases) expect_same_bits(c, kernel);
  }
}

// The same on a billion layer-frequency steps: random stacks of 4000 layers at
// 4000 frequencies, a free surface or a buried receiver.  A double that is one
// unit off rounds to another float only about once in 2^29, so the short test
// above rarely sees such a fault; this one has a better chance.  (It did not
// see the FMA contraction that -ffp-contract=off keeps out of the loop: the
// contracted products of floats are exact, and most others are checked.)
// Run by hand (--gtest_also_run_disabled_tests), about three minutes.
TEST(FullresAmpComputations, DISABLED_LoopOverFrequenciesGivesTheScalarLoopsBitsOnABillionSteps) {
  using qwl::fullres_detail::Kernel;
  std::mt19937 rng(99);
  std::uniform_real_distribution<float> u(0.0f, 1.0f);
  std::vector<BitwiseCase> cases;
  for (int k = 0; k < 64; ++k) {
    BitwiseCase c = random_case(rng, 4000, 4000, k % 2 == 1, k % 8 == 7);
    c.name = "stack " + std::to_string(k);
    if (k % 4 >= 2) {
      const int i = 1 + static_cast<int>(u(rng) * 3999.0f);
      c.zdepth = c.stack.z[i] + u(rng) * c.stack.h[i];
      c.name += ", buried";
    }
    cases.push_back(std::move(c));
  }
  for (Kernel kernel : {Kernel::avx2, Kernel::avx512}) {
    if (!qwl::fullres_detail::kernel_available(kernel)) continue;
    for (const BitwiseCase& c : cases) expect_same_bits(c, kernel);
  }
}

// The loop's own cos, sin and exp.  cos and sin rounded to float must be the
// library's float wherever the loop keeps them, and it must keep nearly all;
// e^x must lie within 2^-45 of the library's, the bound that the loop's check
// of Q12 and Q22 rests on.  Returns the number of values checked.
struct NearCounts {
  long n = 0, kept = 0, cos_sin_differ = 0, exp_beyond = 0;
  double worst_exp = 0.0;
};

void check_near_functions(qwl::fullres_detail::Kernel kernel, const std::vector<float>& x,
                          NearCounts& counts) {
  const int n = static_cast<int>(x.size());
  std::vector<float> c(n), s(n);
  std::vector<char> okc(n);
  std::vector<double> e(n);
  static_assert(sizeof(bool) == sizeof(char));
  qwl::fullres_detail::probe_near_functions(kernel, x.data(), n, c.data(), s.data(),
                                            reinterpret_cast<bool*>(okc.data()), e.data());
  for (int k = 0; k < n; ++k) {
    ++counts.n;
    const double xd = x[k];
    if (okc[k]) {
      ++counts.kept;
      const float wc = static_cast<float>(std::cos(xd)), ws = static_cast<float>(std::sin(xd));
      if (std::bit_cast<std::uint32_t>(wc) != std::bit_cast<std::uint32_t>(c[k]) ||
          std::bit_cast<std::uint32_t>(ws) != std::bit_cast<std::uint32_t>(s[k])) {
        if (counts.cos_sin_differ++ < 5) {
          ADD_FAILURE() << "x = " << std::hexfloat << x[k] << ": cos " << c[k] << " / " << wc
                        << ", sin " << s[k] << " / " << ws << std::defaultfloat;
        }
      }
    }
    if (x[k] >= -50.0f && x[k] <= 0.0f) {
      const double want = std::exp(xd);
      const double rel = std::abs(e[k] - want) / want;
      counts.worst_exp = std::max(counts.worst_exp, rel);
      if (!(rel <= 0x1p-45) && counts.exp_beyond++ < 5) {
        ADD_FAILURE() << "x = " << std::hexfloat << x[k] << ": e^x " << e[k] << " / " << want
                      << std::defaultfloat;
      }
    }
  }
}

// Edge values: zeros, subnormals, the floats nearest multiples of pi/2, both
// sides of 2^20, the ends of [-50, 0].
std::vector<float> near_function_edges() {
  std::vector<float> x{0.0f, -0.0f, 0x1p-149f, -0x1p-149f, 0x1p-126f, 1e-30f, 1e-8f, 0x1p-27f,
                       0x1p20f, -0x1p20f, std::nextafter(0x1p20f, 1e30f),
                       std::nextafter(0x1p20f, 0.0f), 0x1p21f, -50.0f,
                       std::nextafter(-50.0f, 0.0f), std::nextafter(-50.0f, -100.0f), -1e-30f};
  for (int k = 1; k <= 700000; k = k * 5 / 4 + 1) {
    const float m = static_cast<float>(k * PI / 2);
    for (float v : {m, std::nextafter(m, 0.0f), std::nextafter(m, 1e30f)}) {
      x.push_back(v);
      x.push_back(-v);
    }
  }
  return x;
}

TEST(FullresAmpComputations, NearCosSinExpAgreeWithTheLibrary) {
  using qwl::fullres_detail::Kernel;
  std::mt19937 rng(7);
  std::vector<float> x = near_function_edges();
  std::uniform_real_distribution<float> mag(-60.0f, 21.0f), unit(0.0f, 1.0f);
  for (int k = 0; k < 400000; ++k) {  // magnitudes from 2^-60 to 2^21, both signs
    const float v = std::exp2(mag(rng));
    x.push_back(unit(rng) < 0.5f ? v : -v);
  }
  for (int k = 0; k < 400000; ++k) x.push_back(-50.0f * unit(rng));
  for (Kernel kernel : {Kernel::avx2, Kernel::avx512}) {
    if (!qwl::fullres_detail::kernel_available(kernel)) continue;
    NearCounts counts;
    check_near_functions(kernel, x, counts);
    EXPECT_EQ(counts.cos_sin_differ, 0);
    EXPECT_EQ(counts.exp_beyond, 0) << "worst " << counts.worst_exp;
    // Beyond 2^20 the library takes over; below it nearly every value stays.
    EXPECT_GT(counts.kept, counts.n * 95 / 100);
  }
}

// At a buried receiver cos and sin are taken at doubles, products of two
// floats, and e^x at sums of such a product and a float: there cos and sin
// must lie within 2^-44 of the library's wherever they are kept, and e^x
// within 2^-45 of it on [-50, 0], the bounds that the check of the response
// rests on.  Doubles nearest multiples of pi/2 are among them.
TEST(FullresAmpComputations, NearCosSinExpAtDoublesStayWithinTheirBounds) {
  using qwl::fullres_detail::Kernel;
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> mag(-40.0f, 21.0f), unit(0.0f, 1.0f);
  std::vector<double> x;
  for (int k = 0; k < 400000; ++k) {  // products of floats, |x| from 2^-40 to 2^21
    const float a = std::exp2(0.5f * mag(rng)), b = std::exp2(0.5f * mag(rng));
    const double v = static_cast<double>(a) * b;
    x.push_back(unit(rng) < 0.5f ? v : -v);
  }
  for (int k = 1; k <= 700000; k = k * 5 / 4 + 1) {
    const double m = k * PI / 2;
    for (double v : {m, std::nextafter(m, 0.0), std::nextafter(m, 1e30)}) x.push_back(v);
  }
  for (int k = 0; k < 400000; ++k) {  // exponents in [-50, 0]
    const double v = static_cast<double>(-50.0f * unit(rng)) +
                     static_cast<double>(unit(rng)) * static_cast<double>(unit(rng));
    if (v <= 0.0 && v >= -50.0) x.push_back(v);
  }
  x.insert(x.end(), {0.0, -0.0, 0x1p20, -0x1p20, -50.0, 0x1p-300});
  const int n = static_cast<int>(x.size());
  for (Kernel kernel : {Kernel::avx2, Kernel::avx512}) {
    if (!qwl::fullres_detail::kernel_available(kernel)) continue;
    std::vector<double> c(n), s(n), e(n);
    std::vector<char> ok(n);
    qwl::fullres_detail::probe_near_functions_at_doubles(
        kernel, x.data(), n, c.data(), s.data(), reinterpret_cast<bool*>(ok.data()), e.data());
    int beyond = 0;
    long kept = 0;
    for (int k = 0; k < n; ++k) {
      if (ok[k]) {
        ++kept;
        const double dc = std::abs(c[k] - std::cos(x[k])), ds = std::abs(s[k] - std::sin(x[k]));
        if (!(dc <= 0x1p-44 && ds <= 0x1p-44) && beyond++ < 5) {
          ADD_FAILURE() << "x = " << std::hexfloat << x[k] << ": cos off by " << dc
                        << ", sin off by " << ds << std::defaultfloat;
        }
      }
      if (x[k] >= -50.0 && x[k] <= 0.0) {
        const double want = std::exp(x[k]);
        if (!(std::abs(e[k] - want) <= 0x1p-45 * want) && beyond++ < 5) {
          ADD_FAILURE() << "x = " << std::hexfloat << x[k] << ": e^x " << e[k] << " / " << want
                        << std::defaultfloat;
        }
      }
    }
    EXPECT_EQ(beyond, 0);
    EXPECT_GT(kept, n * 9L / 10);
  }
}

// Every float of |x| <= 2^21 for cos and sin, and of [-50, 0] for exp: run by
// hand (--gtest_also_run_disabled_tests), about a minute per build.
TEST(FullresAmpComputations, DISABLED_NearCosSinExpAgreeWithTheLibraryForEveryFloat) {
  using qwl::fullres_detail::Kernel;
  for (Kernel kernel : {Kernel::avx2, Kernel::avx512}) {
    if (!qwl::fullres_detail::kernel_available(kernel)) continue;
    NearCounts counts;
    std::vector<float> x;
    const std::uint32_t top = std::bit_cast<std::uint32_t>(0x1p21f);
    for (std::uint32_t sign : {0u, 0x80000000u}) {
      for (std::uint32_t b = 0; b <= top; ++b) {
        x.push_back(std::bit_cast<float>(sign | b));
        if (x.size() == (1u << 20) || b == top) {
          check_near_functions(kernel, x, counts);
          x.clear();
        }
      }
    }
    EXPECT_EQ(counts.cos_sin_differ, 0);
    EXPECT_EQ(counts.exp_beyond, 0);
    std::cout << "build " << static_cast<int>(kernel) << ": " << counts.n << " floats, "
              << counts.n - counts.kept << " left to the library; e^x worst relative error "
              << counts.worst_exp << "\n";
  }
}

}  // namespace
