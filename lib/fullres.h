// Full-resonance response of a stack of flat anelastic layers over an elastic
// half-space to a plane SH wave arriving from the half-space.
#pragma once

#include <complex>

namespace qwl {

// Fills CmplxAmp[1..nfreq] with the displacement at depth `zdepth` divided by
// twice the amplitude of the incident wave in the half-space, at the
// frequencies freq[1..nfreq] (Hz).  Layers are numbered from 1 (element [0] of
// every array is unused):
//   z[k]      depth of the TOP of layer k (z[1] = 0, the free surface), k = 1..nlay
//   h[k]      thickness, vs[k] shear-wave velocity, rho[k] density, qis[k] 1/Q
//   betan, rhon   velocity and density of the half-space below layer nlay
//   theta     angle of incidence in the half-space, degrees on entry
// Effects on the caller's variables:
//   theta is turned into radians on every call (also when nfreq <= 0);
//   when nlay_src <= nlay, layer nlay_src and everything below it become an
//   elastic half-space: nlay := nlay_src - 1, betan := vs[nlay_src],
//   rhon := rho[nlay_src].  A larger nlay_src leaves the three as they are.
// The receiver lies in the layer whose top is the deepest top at or above
// zdepth, or in the half-space when zdepth >= z[nlay] + h[nlay]; zdepth = 0 is
// the free surface.  CmplxAmp[nfreq+1..] is left as it was.  In an elastic
// layer faster than the apparent horizontal velocity 1/hslow the waves are
// evanescent; they decay with depth, as in a slightly attenuating layer.
// Capacities: the work arrays hold mlayr entries (nlay + 1 <= mlayr) and
// CmplxAmp holds mnfreqs (nfreq <= mnfreqs); beyond them, or with no layer above
// the half-space, or with zdepth < 0, the routine raises an input error before
// it changes anything.
void FullresAmpComputations(const float* z, const float* h, const float* vs, const float* rho,
                            const float* qis, int& nlay, int nlay_src, float& betan, float& rhon,
                            float& theta, float zdepth, const float* freq, int nfreq,
                            std::complex<float>* CmplxAmp, int mlayr, int mnfreqs);

// For the tests and benchmarks.
namespace fullres_detail {

// The loop over frequencies comes in three builds: the scalar step at every
// frequency (any x86-64), and checked polynomials on vectors for processors
// with AVX2 and FMA and for those with AVX-512 (F, DQ, VL).
// FullresAmpComputations takes the widest the processor has; all give the
// same floats.
enum class Kernel { automatic, baseline, avx2, avx512 };
bool kernel_available(Kernel kernel);
Kernel fastest_kernel();

// FullresAmpComputations with the build of its loop chosen by `kernel` (one
// the processor cannot run gives way to fastest_kernel()).
void FullresAmpComputationsWith(Kernel kernel, const float* z, const float* h, const float* vs,
                                const float* rho, const float* qis, int& nlay, int nlay_src,
                                float& betan, float& rhon, float& theta, float zdepth,
                                const float* freq, int nfreq, std::complex<float>* CmplxAmp,
                                int mlayr, int mnfreqs);

// What the loop takes for cos x, sin x (rounded to float) and e^x (in
// double) at the floats x[0..n-1], as the build `kernel` (avx2 or avx512,
// where available) computes them.  ok[k] is false where the loop leaves cos
// and sin to the library; e^x is the loop's only for -50 <= x <= 0.
void probe_near_functions(Kernel kernel, const float* x, int n, float* c, float* s, bool* ok,
                          double* e);

// The same at the doubles x, as the responses at a buried receiver take them:
// cos x, sin x and e^x unrounded; ok[k] is false where cos and sin are left
// to the library.
void probe_near_functions_at_doubles(Kernel kernel, const double* x, int n, double* c, double* s,
                                     bool* ok, double* e);

}  // namespace fullres_detail

}  // namespace qwl
