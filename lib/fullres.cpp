#include "fullres.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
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
// The loop over frequencies.  It computes every stored quantity as step_one
// does, with the same double operations in the same order, and rounds it to
// float where step_one does, so it gets the same float.  cos, sin and exp
// come from the short polynomials below instead: their results differ from
// the library's by a few units in the last place of a double, so each float
// made from them is kept only when its error bound leaves it on one side of
// every float rounding boundary.  The few frequencies where one does not are
// taken again by step_one.

constexpr double MAGIC = 0x1.8p52;  // (v + MAGIC) - MAGIC rounds v to an integer

// a b + c, fused: the loop is built for processors with FMA only.  Used
// only inside the polynomials, whose results are checked against their error
// bounds.
[[gnu::always_inline]] inline double madd(double a, double b, double c) {
  return __builtin_fma(a, b, c);
}

// cos x and sin x of a float x with |x| <= 2^20, relative error below 2^-44.
// Returns false where that bound does not hold: |x| beyond 2^20, or x so near
// a multiple of pi/2 that the reduced argument loses its relative accuracy.
[[gnu::always_inline]] inline bool near_cos_sin(double x, double& c, double& s) {
  // pi/2 in three parts; the first two have 33 bits, so that k times them is
  // exact for |k| < 2^20.
  constexpr double P1 = 0x1.921fb544p+0, P2 = 0x1.0b4611a6p-34, P3 = 0x1.3198a2e037073p-69;
  constexpr double TWO_OVER_PI = 0x1.45f306dc9c883p-1;
  const double k = (x * TWO_OVER_PI + MAGIC) - MAGIC;
  const double r = ((x - k * P1) - k * P2) - k * P3;  // |r| <= pi/4
  const double r2 = r * r;
  // Taylor series: sin to r^13 (truncation below 2^-45), cos to r^14 (2^-49).
  double sp = madd(r2, 1.0 / 6227020800.0, -1.0 / 39916800);
  sp = madd(r2, sp, 1.0 / 362880);
  sp = madd(r2, sp, -1.0 / 5040);
  sp = madd(r2, sp, 1.0 / 120);
  sp = madd(r2, sp, -1.0 / 6);
  // sin of +-0 is that zero: the product term would turn -0 into +0.  (A
  // bit mask, not a choice, so that the loop stays free of branches.)
  const std::uint64_t zero = r2 == 0.0 ? ~std::uint64_t{0} : 0;
  const double sr = std::bit_cast<double>(
      (std::bit_cast<std::uint64_t>(r) & zero) |
      (std::bit_cast<std::uint64_t>(madd(r * r2, sp, r)) & ~zero));
  double cp = madd(r2, -1.0 / 87178291200.0, 1.0 / 479001600);
  cp = madd(r2, cp, -1.0 / 3628800);
  cp = madd(r2, cp, 1.0 / 40320);
  cp = madd(r2, cp, -1.0 / 720);
  cp = madd(r2, cp, 1.0 / 24);
  cp = madd(r2, cp, -1.0 / 2);
  const double cr = madd(r2, cp, 1.0);
  // Quadrant k mod 4: floor(k/4) is the integer nearest k/4 - 3/8.  Every
  // value is computed before one is chosen, so that the choices are
  // selections that vectorise.
  const double q = k - 4.0 * (((k * 0.25 - 0.375) + MAGIC) - MAGIC);
  const bool odd = (q == 1.0) | (q == 3.0);
  const double sv = odd ? cr : sr, cv = odd ? sr : cr;
  const double nsv = -sv, ncv = -cv;
  s = q >= 2.0 ? nsv : sv;
  c = ((q == 1.0) | (q == 2.0)) ? ncv : cv;
  return (std::fabs(x) <= 0x1p20) & ((k == 0.0) | (std::fabs(r) >= 0x1p-28));
}

// e^x for -50 <= x <= 0, relative error below 2^-49; of no use elsewhere.
[[gnu::always_inline]] inline double near_exp(double x) {
  constexpr double LOG2E = 0x1.71547652b82fep+0;
  // ln 2 in two parts; the first has 40 bits, so that k times it is exact.
  constexpr double LN2_HI = 0x1.62e42fefa2p-1, LN2_LO = 0x1.9ef35793c7673p-41;
  const double t = x * LOG2E + MAGIC;
  const double k = t - MAGIC;
  const double r = (x - k * LN2_HI) - k * LN2_LO;  // |r| <= ln2 / 2
  // Taylor series to r^12 (truncation below 2^-52).
  double p = madd(r, 1.0 / 479001600, 1.0 / 39916800);
  p = madd(r, p, 1.0 / 3628800);
  p = madd(r, p, 1.0 / 362880);
  p = madd(r, p, 1.0 / 40320);
  p = madd(r, p, 1.0 / 5040);
  p = madd(r, p, 1.0 / 720);
  p = madd(r, p, 1.0 / 120);
  p = madd(r, p, 1.0 / 24);
  p = madd(r, p, 1.0 / 6);
  p = madd(r, p, 1.0 / 2);
  p = madd(r, p, 1.0);
  p = madd(r, p, 1.0);
  // 2^k from the low bits of t, which hold k.
  const std::uint64_t bits = (std::bit_cast<std::uint64_t>(t) + 1023) << 52;
  return p * std::bit_cast<double>(bits);
}

// v rounded to float, held in a double.
[[gnu::always_inline]] inline double to_float(double v) {
  return static_cast<float>(v);
}

// True when v and v +- bound round to the same float, which is then the
// float of every value within bound of v.
[[gnu::always_inline]] inline bool rounds_alike(double v, double bound) {
  return to_float(v - bound) == to_float(v + bound);  // compared as doubles: one width
}

// v where mask is all ones, +0 where it is 0.  A bit mask rather than a
// choice, so that v is computed at every frequency and the loop vectorises.
[[gnu::always_inline]] inline double kept(double v, std::uint64_t mask) {
  return std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) & mask);
}

// True when v, a double in the range of normal floats, lies more than 2^14
// units in its last place from every float rounding boundary: then every
// value within 2^-39 |v| of v rounds to the same float.  The boundaries are
// the values whose 29 bits below a float's last are 1 followed by zeros.
[[gnu::always_inline]] inline bool clear_of_float_midpoints(double v) {
  const std::int64_t low =
      static_cast<std::int64_t>(std::bit_cast<std::uint64_t>(v) & 0x1fffffff) - 0x10000000;
  const double a = std::fabs(v);
  return ((low > 0x4000) | (low < -0x4000)) & (a >= 0x1p-126) & (a < 0x1p127);
}

// cos x and sin x rounded to float; false where the float may not be that of
// the library's cos and sin.  near_cos_sin (2^-44) and the library (below
// 2^-52) together stay well within 2^-39 of the value.  For |x| < 2^-26 both
// give sin x = x exactly (x is a float, and may be too small for the test).
[[gnu::always_inline]] inline bool cos_sin_float(double x, double& fc, double& fs) {
  double c, s;
  const bool ok = near_cos_sin(x, c, s);
  fc = to_float(c);
  fs = to_float(s);
  return ok & clear_of_float_midpoints(c) &
         ((std::fabs(x) < 0x1p-26) | clear_of_float_midpoints(s));
}

// The carried amplitudes A and B and exponent EXE at the top of one layer, at
// every frequency: floats, held in doubles so that the loops below work on
// one width only.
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

// Frequencies are taken in blocks, three short loops each, so that the
// processor overlaps many frequencies; the scratch of a block stays in cache.
constexpr int BLOCK = 256;

// Layer L at nf frequencies w, from the top of the layer (ar .. exe) to the
// top of the next (ar2 .. exe2); every input is a float held in a double.
// Marks in redo[] the frequencies whose near_* results could round otherwise
// than the library's and returns how many there are; their entries of
// ar2 .. exe2 are to be taken again by step_one.
[[gnu::always_inline]] inline std::int64_t layer_loop_body(
    const LayerFactors& L, int nf, const double* __restrict w, const double* __restrict ar,
    const double* __restrict ai, const double* __restrict br, const double* __restrict bi,
    const double* __restrict exe, double* __restrict ar2, double* __restrict ai2,
    double* __restrict br2, double* __restrict bi2, double* __restrict exe2,
    std::int64_t* __restrict redo) {
  const double h = L.h, xr = L.xxx.real(), xi = L.xxx.imag();
  const double pr = L.cyp.real(), pi = L.cyp.imag(), mr = L.cym.real(), mi = L.cym.imag();
  const double bound_p = L.bound_p, bound_m = L.bound_m;
  alignas(64) double facr[BLOCK], fzr[BLOCK], fzi[BLOCK], f12r[BLOCK], f12i[BLOCK], f22r[BLOCK],
      f22i[BLOCK];
  alignas(64) std::int64_t ok[BLOCK];
  std::int64_t nredo = 0;
  for (int f0 = 0; f0 < nf; f0 += BLOCK) {
    const int nb = std::min(BLOCK, nf - f0);
    // CZ = I w h(i); facr + I faci = CZ XXX(i); facz = cos faci + I sin faci.
    for (int f = 0; f < nb; ++f) {
      const double czi = to_float(w[f0 + f] * h);
      facr[f] = to_float(-czi * xi);
      ok[f] = cos_sin_float(to_float(czi * xr), fzr[f], fzi[f]);
    }
    // Q12 = CYM conj(facz) e^expm and Q22 = CYP conj(facz) e^expm, dropped
    // where expm < -50.  Outside [-50, 0] e is of no use: dropped, or taken
    // again by step_one.
    for (int f = 0; f < nb; ++f) {
      const double expm = to_float(-2.0 * facr[f]);
      const bool keep = !(expm < CUTOFF);
      const double e = near_exp(expm);
      const double zr = fzr[f] * e, zi = -fzi[f] * e;
      const double d12r = mr * zr - mi * zi, d12i = mr * zi + mi * zr;
      const double d22r = pr * zr - pi * zi, d22i = pr * zi + pi * zr;
      const double q12r = to_float(d12r), q12i = to_float(d12i);
      const double q22r = to_float(d22r), q22i = to_float(d22i);
      const double b12 = e * bound_m, b22 = e * bound_p;
      const bool exp_ok = (expm <= 0.0) & rounds_alike(d12r, b12) & rounds_alike(d12i, b12) &
                          rounds_alike(d22r, b22) & rounds_alike(d22i, b22);
      const std::uint64_t mask = keep ? ~std::uint64_t{0} : 0;
      f12r[f] = kept(q12r, mask);
      f12i[f] = kept(q12i, mask);
      f22r[f] = kept(q22r, mask);
      f22i[f] = kept(q22i, mask);
      ok[f] &= !keep | exp_ok;
    }
    // A(j) = Q11 A(i) + Q12 B(i), B(j) = Q21 A(i) + Q22 B(i), EXE(j) = EXE(i) + facr.
    for (int f = 0; f < nb; ++f) {
      const int k = f0 + f;
      const double fr = fzr[f], fi = fzi[f];
      const double q11r = to_float(pr * fr - pi * fi), q11i = to_float(pr * fi + pi * fr);
      const double q21r = to_float(mr * fr - mi * fi), q21i = to_float(mr * fi + mi * fr);
      const double q12r = f12r[f], q12i = f12i[f], q22r = f22r[f], q22i = f22i[f];
      const double a_r = ar[k], a_i = ai[k], b_r = br[k], b_i = bi[k];
      ar2[k] = to_float((q11r * a_r - q11i * a_i) + (q12r * b_r - q12i * b_i));
      ai2[k] = to_float((q11r * a_i + q11i * a_r) + (q12r * b_i + q12i * b_r));
      br2[k] = to_float((q21r * a_r - q21i * a_i) + (q22r * b_r - q22i * b_i));
      bi2[k] = to_float((q21r * a_i + q21i * a_r) + (q22r * b_i + q22i * b_r));
      exe2[k] = to_float(exe[k] + facr[f]);
      redo[k] = ok[f] ? 0 : 1;
      nredo += ok[f] ? 0 : 1;
    }
  }
  return nredo;
}

using LayerLoop = std::int64_t (*)(const LayerFactors&, int, const double*, const double*,
                                   const double*, const double*, const double*, const double*,
                                   double*, double*, double*, double*, double*, std::int64_t*);

// The loop built for AVX2 and FMA.  The file is compiled without
// contraction, so only the polynomials use FMA.
[[gnu::target("avx2,fma")]] std::int64_t layer_loop_avx2(
    const LayerFactors& L, int nf, const double* w, const double* ar, const double* ai,
    const double* br, const double* bi, const double* exe, double* ar2, double* ai2,
    double* br2, double* bi2, double* exe2, std::int64_t* redo) {
  return layer_loop_body(L, nf, w, ar, ai, br, bi, exe, ar2, ai2, br2, bi2, exe2, redo);
}

// And for AVX-512, with its full width.
[[gnu::target("avx512f,avx512dq,avx512vl,fma,prefer-vector-width=512")]] std::int64_t
layer_loop_avx512(const LayerFactors& L, int nf, const double* w, const double* ar,
                  const double* ai, const double* br, const double* bi, const double* exe,
                  double* ar2, double* ai2, double* br2, double* bi2, double* exe2,
                  std::int64_t* redo) {
  return layer_loop_body(L, nf, w, ar, ai, br, bi, exe, ar2, ai2, br2, bi2, exe2, redo);
}

// The loop's cos, sin and exp at the floats x, as each build computes them.
[[gnu::always_inline]] inline void probe_body(const float* __restrict x, int n,
                                              double* __restrict c, double* __restrict s,
                                              std::int64_t* __restrict ok,
                                              double* __restrict e) {
  for (int k = 0; k < n; ++k) {
    ok[k] = cos_sin_float(x[k], c[k], s[k]);
    e[k] = near_exp(x[k]);
  }
}

[[gnu::target("avx2,fma")]] void probe_avx2(const float* x, int n, double* c, double* s,
                                            std::int64_t* ok, double* e) {
  probe_body(x, n, c, s, ok, e);
}

[[gnu::target("avx512f,avx512dq,avx512vl,fma,prefer-vector-width=512")]] void probe_avx512(
    const float* x, int n, double* c, double* s, std::int64_t* ok, double* e) {
  probe_body(x, n, c, s, ok, e);
}

LayerLoop layer_loop_for(fullres_detail::Kernel kernel) {
  using fullres_detail::Kernel;
  if (kernel == Kernel::automatic || !fullres_detail::kernel_available(kernel)) {
    kernel = fullres_detail::fastest_kernel();
  }
  switch (kernel) {
    case Kernel::avx512:
      return layer_loop_avx512;
    case Kernel::avx2:
      return layer_loop_avx2;
    default:
      // Without AVX2 and FMA the scalar step is taken at every frequency: on
      // two-wide vectors the checked polynomials are no faster.
      return nullptr;
  }
}

}  // namespace

namespace fullres_detail {

bool kernel_available(Kernel kernel) {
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
    // near_exp below 2^-49 and the roundings move it by less than 2^-47 of
    // (|CYM.re| + |CYM.im|) e^expm.  The bound leaves a margin of 8.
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

  // A, B and EXE at all frequencies, carried down layer by layer from the
  // free surface (A = B = 1, EXE = 0); frequency k is entry k - 1.
  const double two_pi = 2.0 * static_cast<double>(pi);
  std::vector<double> w(nfreq);
  for (int k = 0; k < nfreq; ++k) w[k] = static_cast<float>(two_pi * freq[k + 1]);
  // One block for the three sets of waves (at the current layer, the next,
  // and the receiver's layer), each entry written before it is read.
  const auto work = std::make_unique_for_overwrite<double[]>(15 * static_cast<size_t>(nfreq));
  Waves cur(work.get(), nfreq), next(work.get() + 5 * nfreq, nfreq);
  Waves at_receiver(work.get() + 10 * nfreq, nfreq);
  for (int k = 0; k < nfreq; ++k) cur.set(k, cfloat(1.0f, 0.0f), cfloat(1.0f, 0.0f), 0.0f);
  const auto redo = std::make_unique_for_overwrite<std::int64_t[]>(nfreq);
  const LayerLoop layer_loop = layer_loop_for(kernel);
  if (layer_loop == nullptr) {
    // One frequency at a time through every layer.
    for (int k = 0; k < nfreq; ++k) {
      cfloat a(1.0f, 0.0f), b(1.0f, 0.0f);
      float exe = 0.0f;
      for (int i = 1; i <= nl; ++i) {
        if (i == ii) at_receiver.set(k, a, b, exe);
        step_one(layers[i], static_cast<float>(w[k]), a, b, exe, a, b, exe);
      }
      cur.set(k, a, b, exe);
    }
  }
  for (int i = 1; layer_loop != nullptr && i <= nl; ++i) {
    if (i == ii) std::copy(cur.ar, cur.ar + 5 * nfreq, at_receiver.ar);
    const LayerFactors& L = layers[i];
    const std::int64_t nredo =
        layer_loop(L, nfreq, w.data(), cur.ar, cur.ai, cur.br, cur.bi, cur.exe, next.ar, next.ai,
                   next.br, next.bi, next.exe, redo.get());
    for (int k = 0; nredo > 0 && k < nfreq; ++k) {
      if (redo[k] == 0) continue;
      cfloat a, b;
      float exe;
      step_one(L, static_cast<float>(w[k]), cur.a(k), cur.b(k), static_cast<float>(cur.exe[k]),
               a, b, exe);
      next.set(k, a, b, exe);
    }
    std::swap(cur, next);
  }
  const Waves& bottom = cur;  // the top of the half-space
  const Waves& top_ii = ii == n ? cur : at_receiver;

  for (int k = 0; k < nfreq; ++k) {
    const cfloat An = bottom.a(k);
    const float EXEn = static_cast<float>(bottom.exe[k]);
    cfloat VV(0.0f, 0.0f);
    if (ii == 0) {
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
      const cfloat Aii = top_ii.a(k), Bii = top_ii.b(k);
      const float dexpp = static_cast<float>(top_ii.exe[k] - EXEn);
      const float czd = static_cast<float>(w[k] * ds);
      const cdouble arg(-static_cast<double>(czd) * XXX[ii].imag(),
                        static_cast<double>(czd) * XXX[ii].real());
      cdouble up(0.0, 0.0), down(0.0, 0.0);
      const double e = dexpp;
      if (!(e + arg.real() < CUTOFF)) up = mul(cdouble(Aii), std::exp(arg + e));
      if (!(e - arg.real() < CUTOFF)) down = mul(cdouble(Bii), std::exp(-arg + e));
      VV = cfloat(0.5 * (up + down) / cdouble(An));
    }
    CmplxAmp[k + 1] = VV;
  }
}

void probe_near_functions(Kernel kernel, const float* x, int n, float* c, float* s, bool* ok,
                          double* e) {
  if (kernel == Kernel::automatic) kernel = fastest_kernel();
  auto probe = kernel == Kernel::avx512 ? probe_avx512 : probe_avx2;
  std::vector<double> cd(n), sd(n);
  std::vector<std::int64_t> okd(n);
  probe(x, n, cd.data(), sd.data(), okd.data(), e);
  for (int k = 0; k < n; ++k) {
    c[k] = static_cast<float>(cd[k]);
    s[k] = static_cast<float>(sd[k]);
    ok[k] = okd[k] != 0;
  }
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
