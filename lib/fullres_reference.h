// FullresAmpComputations as it was before its loop over frequencies was
// vectorised: one frequency at a time, through every layer.  The tests hold
// the new loop to its floats bit for bit, and the benchmark times the two
// side by side.  Called within the routine's limits only (no checks).
#pragma once

#include <cmath>
#include <complex>
#include <vector>

#include "constants.h"

namespace fullres_reference {

using cfloat = std::complex<float>;
using cdouble = std::complex<double>;

// Terms whose relative factor falls below e^-50 are dropped.
constexpr float CUTOFF = -50.0f;

// Principal square root; an argument whose imaginary part is zero (of either
// sign) is taken on the upper side of the cut, so a negative real gives a
// positive imaginary root.
inline cdouble principal_sqrt(cdouble a) {
  if (a.imag() == 0.0) a = cdouble(a.real(), 0.0);
  return std::sqrt(a);
}

// Vertical slowness of a layer: the principal root, except for an elastic
// layer faster than the apparent horizontal velocity, whose argument is a
// negative real.  There the negative imaginary root is taken, the limit of a
// slightly attenuating layer, so that the wave decays with depth as in every
// other layer and the carried exponent of the second wave cannot overflow.
// The response is even in the sign of that root.
inline cdouble layer_sqrt(cdouble a) {
  if (a.imag() == 0.0 && a.real() < 0.0) return cdouble(0.0, -std::sqrt(-a.real()));
  return principal_sqrt(a);
}

// Plain complex product (the library's product also handles inf/nan cases,
// at the cost of a call per product in the inner loop).
inline cdouble mul(cdouble a, cdouble b) {
  return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

inline void scalar_loop(const float* z, const float* h, const float* vs, const float* rho,
                        const float* qis, int& nlay, int nlay_src, float& betan, float& rhon,
                        float& theta, float zdepth, const float* freq, int nfreq,
                        std::complex<float>* CmplxAmp) {
  const bool moved_up = nlay_src <= nlay;
  const int nl = moved_up ? nlay_src - 1 : nlay;

  // Half-space, moved up to layer nlay_src when that lies within the stack.
  const int n = nl + 1;
  if (moved_up) {
    nlay = nl;
    betan = vs[nlay_src];
    rhon = rho[nlay_src];
  }

  const float pi = qwl::pi;
  theta = static_cast<float>(static_cast<double>(pi) * theta / 180.0);
  if (nfreq <= 0) return;

  const float hslow = static_cast<float>(std::sin(static_cast<double>(theta)) / betan);
  const float hs2 = static_cast<float>(static_cast<double>(hslow) * hslow);

  // Work arrays, numbered from 1 (entry n is the half-space).  EXE keeps only
  // the real parts of the carried exponents: their imaginary parts are 0.
  std::vector<cfloat> XMU(n + 1), XXX(n + 1), A(n + 1), B(n + 1);
  std::vector<float> EXE(n + 1);
  // Interface factors 0.5(1+CY) and 0.5(1-CY), from the single-precision CY of
  // each interface; they do not depend on frequency.
  std::vector<cdouble> CYP(n), CYM(n);

  XMU[n] = cfloat(static_cast<float>(static_cast<double>(rhon) * betan * betan), 0.0f);
  XXX[n] = cfloat(principal_sqrt(cdouble(static_cast<double>(rhon) / XMU[n].real() - hs2, 0.0)));
  for (int i = 1; i <= nl; ++i) {
    const cdouble damp(1.0, 0.5 * qis[i]);
    XMU[i] = cfloat(static_cast<double>(rho[i]) * vs[i] * vs[i] * damp * damp);
    XXX[i] = cfloat(layer_sqrt(static_cast<double>(rho[i]) / cdouble(XMU[i]) - cdouble(hs2)));
  }
  for (int i = 1; i <= nl; ++i) {
    const int j = i + 1;
    const cfloat CY = cfloat((cdouble(XMU[i]) / cdouble(XMU[j])) *
                             (cdouble(XXX[i]) / cdouble(XXX[j])));
    CYP[i] = 0.5 * (1.0 + cdouble(CY));
    CYM[i] = 0.5 * (1.0 - cdouble(CY));
  }

  // The receiver: 0 for the free surface, else its layer ii (n = half-space)
  // and its distance ds below the top of that layer.
  int ii = 0;
  float ds = 0.0f;
  if (zdepth > 0.0f) {
    const float bottom = static_cast<float>(static_cast<double>(z[nl]) + h[nl]);
    if (zdepth >= bottom) {
      ii = n;
      ds = static_cast<float>(static_cast<double>(zdepth) - bottom);
    } else {
      ii = 1;
      for (int i = 2; i <= nl && z[i] <= zdepth; ++i) ii = i;
      ds = static_cast<float>(static_cast<double>(zdepth) - z[ii]);
    }
  }

  const double two_pi = 2.0 * static_cast<double>(pi);
  for (int ifrq = 1; ifrq <= nfreq; ++ifrq) {
    const float w = static_cast<float>(two_pi * freq[ifrq]);
    A[1] = cfloat(1.0f, 0.0f);
    B[1] = cfloat(1.0f, 0.0f);
    EXE[1] = 0.0f;
    for (int i = 1; i <= nl; ++i) {
      const int j = i + 1;
      // CZ = I w h(i); facr + I faci = CZ XXX(i).
      const float czi = static_cast<float>(static_cast<double>(w) * h[i]);
      const float facr = static_cast<float>(-static_cast<double>(czi) * XXX[i].imag());
      const float faci = static_cast<float>(static_cast<double>(czi) * XXX[i].real());
      const cfloat facz(static_cast<float>(std::cos(static_cast<double>(faci))),
                        static_cast<float>(std::sin(static_cast<double>(faci))));
      const float expm = static_cast<float>(-2.0 * facr);
      const cdouble fz(facz);
      const cfloat Q11 = cfloat(mul(CYP[i], fz));
      const cfloat Q21 = cfloat(mul(CYM[i], fz));
      cfloat Q12(0.0f, 0.0f), Q22(0.0f, 0.0f);
      if (!(expm < CUTOFF)) {
        const cdouble fze = std::conj(fz) * std::exp(static_cast<double>(expm));
        Q12 = cfloat(mul(CYM[i], fze));
        Q22 = cfloat(mul(CYP[i], fze));
      }
      const cdouble a(A[i]), b(B[i]);
      A[j] = cfloat(mul(cdouble(Q11), a) + mul(cdouble(Q12), b));
      B[j] = cfloat(mul(cdouble(Q21), a) + mul(cdouble(Q22), b));
      EXE[j] = static_cast<float>(static_cast<double>(EXE[i]) + facr);
    }

    cfloat VV(0.0f, 0.0f);
    if (ii == 0) {
      const float dexpp = static_cast<float>(static_cast<double>(EXE[1]) - EXE[n]);
      if (!(dexpp < CUTOFF)) {
        VV = cfloat(cdouble(A[1]) / cdouble(A[n]) * std::exp(static_cast<double>(dexpp)));
      }
    } else {
      // CZ = I w ds; the factor e^dexpp is folded into both exponents, so
      // that neither wave overflows on its own before the two are combined.
      // Each wave is dropped only when its own factor, growth within layer ii
      // included, falls below e^-50: near the bottom of a strongly attenuating
      // layer dexpp alone lies far below the limit while the wave does not.
      const float dexpp = static_cast<float>(static_cast<double>(EXE[ii]) - EXE[n]);
      const float czd = static_cast<float>(static_cast<double>(w) * ds);
      const cdouble arg(-static_cast<double>(czd) * XXX[ii].imag(),
                        static_cast<double>(czd) * XXX[ii].real());
      cdouble up(0.0, 0.0), down(0.0, 0.0);
      const double e = dexpp;
      if (!(e + arg.real() < CUTOFF)) up = mul(cdouble(A[ii]), std::exp(arg + e));
      if (!(e - arg.real() < CUTOFF)) down = mul(cdouble(B[ii]), std::exp(-arg + e));
      VV = cfloat(0.5 * (up + down) / cdouble(A[n]));
    }
    CmplxAmp[ifrq] = VV;
  }
}

}  // namespace fullres_reference
