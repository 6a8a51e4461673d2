#include "fullres.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <immintrin.h>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "constants.h"
#include "errors.h"
#include "layout.h"

namespace qwl {

namespace {

using cfloat = std::complex<float>;
using cdouble = std::complex<double>;

// Terms whose relative factor falls below e^-50 are dropped.
constexpr float CUTOFF = -50.0f;

// Principal square root; an argument whose imaginary part is zero (of either
// sign) is taken on the upper side of the cut, so a negative real gives a
// positive imaginary root.
cdouble principal_sqrt(cdouble a) {
  if (a.imag() == 0.0) a = cdouble(a.real(), 0.0);
  return std::sqrt(a);
}

// Vertical slowness of a layer: the principal root, except for an elastic
// layer faster than the apparent horizontal velocity, whose argument is a
// negative real.  There the negative imaginary root is taken, the limit of a
// slightly attenuating layer, so that the wave decays with depth as in every
// other layer and the carried exponent of the second wave cannot overflow.
// The response is even in the sign of that root.
cdouble layer_sqrt(cdouble a) {
  if (a.imag() == 0.0 && a.real() < 0.0) return cdouble(0.0, -std::sqrt(-a.real()));
  return principal_sqrt(a);
}

// Plain complex product (the library's product also handles inf/nan cases,
// at the cost of a call per product in the inner loop).
inline cdouble mul(cdouble a, cdouble b) {
  return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}

// What one layer contributes at every frequency: its thickness and vertical
// slowness, and the factors 0.5(1+CY) and 0.5(1-CY) of its bottom interface.
struct LayerFactors {
  float h;
  cfloat xxx;
  cdouble cyp, cym;
  // Bounds, relative to e^expm, on how far the double values of Q22 and Q12
  // may lie from the scalar ones when e^expm comes from near_exp.
  double bound_p, bound_m;
};

// One layer at one frequency, the step of the recurrence as the scalar loop
// takes it: the reference of the loop over frequencies and its fallback.
[[gnu::always_inline]] inline void step_one(const LayerFactors& L, float w, cfloat a_in,
                                            cfloat b_in, float exe_in, cfloat& a_out,
                                            cfloat& b_out, float& exe_out) {
  // CZ = I w h(i); facr + I faci = CZ XXX(i).
  const float czi = static_cast<float>(static_cast<double>(w) * L.h);
  const float facr = static_cast<float>(-static_cast<double>(czi) * L.xxx.imag());
  const float faci = static_cast<float>(static_cast<double>(czi) * L.xxx.real());
  const cfloat facz(static_cast<float>(std::cos(static_cast<double>(faci))),
                    static_cast<float>(std::sin(static_cast<double>(faci))));
  const float expm = static_cast<float>(-2.0 * facr);
  const cdouble fz(facz);
  const cfloat Q11 = cfloat(mul(L.cyp, fz));
  const cfloat Q21 = cfloat(mul(L.cym, fz));
  cfloat Q12(0.0f, 0.0f), Q22(0.0f, 0.0f);
  if (!(expm < CUTOFF)) {
    const cdouble fze = std::conj(fz) * std::exp(static_cast<double>(expm));
    Q12 = cfloat(mul(L.cym, fze));
    Q22 = cfloat(mul(L.cyp, fze));
  }
  const cdouble a(a_in), b(b_in);
  a_out = cfloat(mul(cdouble(Q11), a) + mul(cdouble(Q12), b));
  b_out = cfloat(mul(cdouble(Q21), a) + mul(cdouble(Q22), b));
  exe_out = static_cast<float>(static_cast<double>(exe_in) + facr);
}

// ---------------------------------------------------------------------------
// The loop over frequencies, on vectors: a few frequencies at a time, one
// per lane, carried down through every layer (fullres_lanes.inc).

[[maybe_unused]] constexpr double MAGIC = 0x1.8p52;  // (v + MAGIC) - MAGIC rounds v to an integer

// The carried amplitudes A and B and exponent EXE at the top of one layer, at
// every frequency: floats, held in doubles.
struct Waves {
  double *ar, *ai, *br, *bi, *exe;
  // Views of 5 nf entries of `work`.
  Waves(double* work, int nf)
      : ar(work), ai(work + nf), br(work + 2 * nf), bi(work + 3 * nf), exe(work + 4 * nf) {}
  cfloat a(int k) const { return {static_cast<float>(ar[k]), static_cast<float>(ai[k])}; }
  cfloat b(int k) const { return {static_cast<float>(br[k]), static_cast<float>(bi[k])}; }
  void set(int k, cfloat a, cfloat b, float e) {
    ar[k] = a.real();
    ai[k] = a.imag();
    br[k] = b.real();
    bi[k] = b.imag();
    exe[k] = e;
  }
};


// Where the response is taken: ii = 0 for the free surface, else the layer
// ii (n = half-space) with its vertical slowness, and the receiver's
// distance ds below the top of that layer.
struct Receiver {
  int ii = 0;
  float ds = 0.0f;
  cfloat xxx;
};

// The response at frequency k (entry k of the waves) from the waves at the
// top of the half-space and at the top of the receiver's layer.
inline cfloat response_one(const Receiver& rc, const Waves& bottom, const Waves& top, float w,
                           int k) {
  const cfloat An = bottom.a(k);
  const float EXEn = static_cast<float>(bottom.exe[k]);
  cfloat VV(0.0f, 0.0f);
  if (rc.ii == 0) {
    const float dexpp = static_cast<float>(0.0 - EXEn);
    if (!(dexpp < CUTOFF)) {
      VV = cfloat(cdouble(cfloat(1.0f, 0.0f)) / cdouble(An) * std::exp(static_cast<double>(dexpp)));
    }
  } else {
    // CZ = I w ds; the factor e^dexpp is folded into both exponents, so
    // that neither wave overflows on its own before the two are combined.
    // Each wave is dropped only when its own factor, growth within layer ii
    // included, falls below e^-50: near the bottom of a strongly attenuating
    // layer dexpp alone lies far below the limit while the wave does not.
    const cfloat Aii = top.a(k), Bii = top.b(k);
    const float dexpp = static_cast<float>(top.exe[k] - EXEn);
    const float czd = static_cast<float>(w * rc.ds);
    const cdouble arg(-static_cast<double>(czd) * rc.xxx.imag(),
                      static_cast<double>(czd) * rc.xxx.real());
    cdouble up(0.0, 0.0), down(0.0, 0.0);
    const double e = dexpp;
    if (!(e + arg.real() < CUTOFF)) up = mul(cdouble(Aii), std::exp(arg + e));
    if (!(e - arg.real() < CUTOFF)) down = mul(cdouble(Bii), std::exp(-arg + e));
    VV = cfloat(0.5 * (up + down) / cdouble(An));
  }
  return VV;
}

// One layer as the lanes take it: the factors of LayerFactors, those of the
// phase in float.
struct Lanes {
  float h, nxi, xr;                         // thickness, -Im XXX, Re XXX
  double pr, pi, mr, mi, bound_p, bound_m;  // CYP, CYM and the bounds of LayerFactors
};

// The lanes are built for AVX2 and AVX-512 through GCC's target pragmas;
// another compiler (clang, in the fuzz build) takes the scalar step alone.
#if defined(__GNUC__) && !defined(__clang__)
#define QWL_FULLRES_LANES 1
#else
#define QWL_FULLRES_LANES 0
#endif

#if QWL_FULLRES_LANES
#pragma GCC push_options
#pragma GCC target("avx2,fma")
namespace lanes_avx2 {
constexpr int W = 4;
typedef double vd __attribute__((vector_size(32)));
typedef float vf __attribute__((vector_size(16)));
typedef std::int64_t vl __attribute__((vector_size(32)));
typedef std::int32_t vm __attribute__((vector_size(16)));
inline vd fma(vd a, vd b, vd c) { return _mm256_fmadd_pd(a, b, c); }
inline vd widen(vf v) { return _mm256_cvtps_pd(v); }
inline vf narrow(vd v) { return _mm256_cvtpd_ps(v); }
// True when every lane of a and of b is set.
inline bool all_lanes(vl a, vm b) {
  return (_mm256_movemask_pd(reinterpret_cast<__m256d>(a)) &
          _mm_movemask_ps(reinterpret_cast<__m128>(b))) == 0xf;
}
#include "fullres_lanes.inc"
}  // namespace lanes_avx2
#pragma GCC pop_options

#pragma GCC push_options
#pragma GCC target("avx512f,avx512dq,avx512vl,fma,prefer-vector-width=512")
namespace lanes_avx512 {
constexpr int W = 8;
typedef double vd __attribute__((vector_size(64)));
typedef float vf __attribute__((vector_size(32)));
typedef std::int64_t vl __attribute__((vector_size(64)));
typedef std::int32_t vm __attribute__((vector_size(32)));
inline vd fma(vd a, vd b, vd c) { return _mm512_fmadd_pd(a, b, c); }
inline vd widen(vf v) { return _mm512_maskz_cvtps_pd(0xff, v); }
inline vf narrow(vd v) { return _mm512_maskz_cvtpd_ps(0xff, v); }
inline bool all_lanes(vl a, vm b) {
  return (_mm512_movepi64_mask(reinterpret_cast<__m512i>(a)) &
          _mm256_movemask_ps(reinterpret_cast<__m256>(b))) == 0xff;
}
#include "fullres_lanes.inc"
}  // namespace lanes_avx512
#pragma GCC pop_options
#endif

// A build of the loop for one instruction set: its width, the loop through
// the layers and the responses from the waves; nullptr for the scalar step.
struct LanesBuild {
  int width = 1;
  void (*loop)(const Lanes*, const LayerFactors*, int, int, const float*, int, Waves&,
               Waves&) = nullptr;
  void (*responses)(const Receiver&, const Waves&, const Waves&, const float*, int,
                    cfloat*) = nullptr;
};

// The build of the loop for `kernel`, or the scalar step at every frequency
// (without AVX2 and FMA the checked polynomials on two-wide vectors are no
// faster).
LanesBuild lanes_build_for(fullres_detail::Kernel kernel) {
  using fullres_detail::Kernel;
  if (kernel == Kernel::automatic || !fullres_detail::kernel_available(kernel)) {
    kernel = fullres_detail::fastest_kernel();
  }
  switch (kernel) {
#if QWL_FULLRES_LANES
    case Kernel::avx512:
      return {lanes_avx512::W, lanes_avx512::lanes_loop, lanes_avx512::responses};
    case Kernel::avx2:
      return {lanes_avx2::W, lanes_avx2::lanes_loop, lanes_avx2::responses};
#endif
    default:
      return {};
  }
}

}  // namespace

namespace fullres_detail {

bool kernel_available(Kernel kernel) {
  if (!QWL_FULLRES_LANES && (kernel == Kernel::avx512 || kernel == Kernel::avx2)) return false;
  switch (kernel) {
    case Kernel::avx512:
      return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
             __builtin_cpu_supports("avx512vl") && __builtin_cpu_supports("fma");
    case Kernel::avx2:
      return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    default:
      return true;
  }
}

Kernel fastest_kernel() {
  static const Kernel best = kernel_available(Kernel::avx512) ? Kernel::avx512
                             : kernel_available(Kernel::avx2) ? Kernel::avx2
                                                              : Kernel::baseline;
  return best;
}

void FullresAmpComputationsWith(Kernel kernel, const float* z, const float* h, const float* vs,
                                const float* rho, const float* qis, int& nlay, int nlay_src,
                                float& betan, float& rhon, float& theta, float zdepth,
                                const float* freq, int nfreq, std::complex<float>* CmplxAmp,
                                int mlayr, int mnfreqs) {
  // Everything is checked before any argument is changed.
  const bool moved_up = nlay_src <= nlay;
  const int nl = moved_up ? nlay_src - 1 : nlay;
  if (nl < 1) {
    input_error("", 0, "at least one layer above the half-space",
                "nlay = " + std::to_string(nlay) + ", nlay_src = " + std::to_string(nlay_src));
  }
  if (nl + 1 > mlayr) {
    input_error("", 0,
                "at most " + std::to_string(mlayr - 1) + " layers above the half-space (capacity " +
                    std::to_string(mlayr) + ")",
                std::to_string(nl) + " layers");
  }
  if (nfreq > mnfreqs) {
    input_error("", 0, "at most " + std::to_string(mnfreqs) + " frequencies",
                std::to_string(nfreq) + " frequencies");
  }
  if (!(zdepth >= 0.0f)) {
    input_error("", 0, "a receiver depth of 0 or more", "depth " + value_text(zdepth));
  }

  // Half-space, moved up to layer nlay_src when that lies within the stack.
  const int n = nl + 1;
  if (moved_up) {
    nlay = nl;
    betan = vs[nlay_src];
    rhon = rho[nlay_src];
  }

  theta = static_cast<float>(static_cast<double>(pi) * theta / 180.0);
  if (nfreq <= 0) return;

  const float hslow = static_cast<float>(std::sin(static_cast<double>(theta)) / betan);
  const float hs2 = static_cast<float>(static_cast<double>(hslow) * hslow);

  // Work arrays, numbered from 1 (entry n is the half-space).
  std::vector<cfloat> XMU(n + 1), XXX(n + 1);
  std::vector<LayerFactors> layers(n);

  XMU[n] = cfloat(static_cast<float>(static_cast<double>(rhon) * betan * betan), 0.0f);
  XXX[n] = cfloat(principal_sqrt(cdouble(static_cast<double>(rhon) / XMU[n].real() - hs2, 0.0)));
  for (int i = 1; i <= nl; ++i) {
    const cdouble damp(1.0, 0.5 * qis[i]);
    XMU[i] = cfloat(static_cast<double>(rho[i]) * vs[i] * vs[i] * damp * damp);
    XXX[i] = cfloat(layer_sqrt(static_cast<double>(rho[i]) / cdouble(XMU[i]) - cdouble(hs2)));
  }
  for (int i = 1; i <= nl; ++i) {
    const int j = i + 1;
    // Interface factors 0.5(1+CY) and 0.5(1-CY), from the single-precision CY.
    const cfloat CY = cfloat((cdouble(XMU[i]) / cdouble(XMU[j])) *
                             (cdouble(XXX[i]) / cdouble(XXX[j])));
    LayerFactors& L = layers[i];
    L.h = h[i];
    L.xxx = XXX[i];
    L.cyp = 0.5 * (1.0 + cdouble(CY));
    L.cym = 0.5 * (1.0 - cdouble(CY));
    // The double value of a component of Q12 is a sum of two products of
    // CYM, cos or sin and e^expm, each rounded twice: a relative error of
    // near_exp below 2^-45 and the roundings move it by less than 2^-47 of
    // (|CYM.re| + |CYM.im|) e^expm, 1.25 2^-45 together.  The bound leaves
    // a margin above 1.5.
    L.bound_p = (std::fabs(L.cyp.real()) + std::fabs(L.cyp.imag())) * 0x1p-44;
    L.bound_m = (std::fabs(L.cym.real()) + std::fabs(L.cym.imag())) * 0x1p-44;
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

  // A, B and EXE at the top of the half-space and of the receiver's layer,
  // at all frequencies, carried down layer by layer from the free surface
  // (A = B = 1, EXE = 0); frequency k is entry k - 1.
  const LanesBuild build = lanes_build_for(kernel);
  const int width = build.width;
  const double two_pi = 2.0 * static_cast<double>(pi);
  // w is padded to whole vectors with copies of its last entry.
  const int nfreq_padded = (nfreq + width - 1) / width * width;
  std::vector<float> w(nfreq_padded);
  for (int k = 0; k < nfreq; ++k) w[k] = static_cast<float>(two_pi * freq[k + 1]);
  std::fill(w.begin() + nfreq, w.end(), w[nfreq - 1]);
  // Each entry is written before it is read.
  const auto work = std::make_unique_for_overwrite<double[]>(10 * static_cast<size_t>(nfreq));
  Waves bottom(work.get(), nfreq), at_receiver(work.get() + 5 * nfreq, nfreq);
  if (build.loop == nullptr) {
    // One frequency at a time through every layer.
    for (int k = 0; k < nfreq; ++k) {
      cfloat a(1.0f, 0.0f), b(1.0f, 0.0f);
      float exe = 0.0f;
      for (int i = 1; i <= nl; ++i) {
        if (i == ii) at_receiver.set(k, a, b, exe);
        step_one(layers[i], w[k], a, b, exe, a, b, exe);
      }
      bottom.set(k, a, b, exe);
    }
  } else {
    std::vector<Lanes> lanes(n);
    for (int i = 1; i <= nl; ++i) {
      const LayerFactors& L = layers[i];
      lanes[i] = {L.h,           -L.xxx.imag(),  L.xxx.real(), L.cyp.real(), L.cyp.imag(),
                  L.cym.real(),  L.cym.imag(),   L.bound_p,    L.bound_m};
    }
    build.loop(lanes.data(), layers.data(), nl, ii, w.data(), nfreq, bottom, at_receiver);
  }
  const Waves& top_ii = ii == n ? bottom : at_receiver;

  const Receiver rc{ii, ds, ii == 0 ? cfloat() : XXX[ii]};
  if (build.responses == nullptr) {
    for (int k = 0; k < nfreq; ++k) CmplxAmp[k + 1] = response_one(rc, bottom, top_ii, w[k], k);
  } else {
    build.responses(rc, bottom, top_ii, w.data(), nfreq, CmplxAmp + 1);
  }
}

void probe_near_functions(Kernel kernel, const float* x, int n, float* c, float* s, bool* ok,
                          double* e) {
  if (kernel == Kernel::automatic) kernel = fastest_kernel();
  std::vector<double> cd(n), sd(n);
  std::vector<std::int64_t> okd(n);
#if QWL_FULLRES_LANES
  auto probe = kernel == Kernel::avx512 ? lanes_avx512::probe : lanes_avx2::probe;
  probe(x, n, cd.data(), sd.data(), okd.data(), e);
#else
  (void)x;
  (void)e;
#endif
  for (int k = 0; k < n; ++k) {
    c[k] = static_cast<float>(cd[k]);
    s[k] = static_cast<float>(sd[k]);
    ok[k] = okd[k] != 0;
  }
}

void probe_near_functions_at_doubles(Kernel kernel, const double* x, int n, double* c, double* s,
                                     bool* ok, double* e) {
  if (kernel == Kernel::automatic) kernel = fastest_kernel();
  std::vector<std::int64_t> okd(n);
#if QWL_FULLRES_LANES
  auto probe = kernel == Kernel::avx512 ? lanes_avx512::probe_doubles : lanes_avx2::probe_doubles;
  probe(x, n, c, s, okd.data(), e);
#else
  (void)x;
  (void)c;
  (void)s;
  (void)e;
#endif
  for (int k = 0; k < n; ++k) ok[k] = okd[k] != 0;
}

}  // namespace fullres_detail

void FullresAmpComputations(const float* z, const float* h, const float* vs, const float* rho,
                            const float* qis, int& nlay, int nlay_src, float& betan, float& rhon,
                            float& theta, float zdepth, const float* freq, int nfreq,
                            std::complex<float>* CmplxAmp, int mlayr, int mnfreqs) {
  fullres_detail::FullresAmpComputationsWith(fullres_detail::Kernel::automatic, z, h, vs, rho,
                                             qis, nlay, nlay_src, betan, rhon, theta, zdepth,
                                             freq, nfreq, CmplxAmp, mlayr, mnfreqs);
}

}  // namespace qwl
