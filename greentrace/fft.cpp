#include "fft.h"

#include <cmath>
#include <string>

#include "constants.h"
#include "errors.h"

namespace qwl {

namespace {

using cfloat = std::complex<float>;

// Product formed in double, rounded to single precision when stored.
inline cfloat mul(cfloat a, cfloat b) {
  const double ar = a.real(), ai = a.imag(), br = b.real(), bi = b.imag();
  return {static_cast<float>(ar * br - ai * bi), static_cast<float>(ar * bi + ai * br)};
}

inline cfloat scale(cfloat a, float s) {
  return {static_cast<float>(static_cast<double>(a.real()) * s),
          static_cast<float>(static_cast<double>(a.imag()) * s)};
}

}  // namespace

void fork(int LX, std::complex<float>* CX, float SIGNI) {
  // Another length would make the butterflies reach past CX(LX).
  if (LX < 1 || (LX & (LX - 1)) != 0) {
    input_error("", 0, "a transform length that is a power of two", std::to_string(LX));
  }
  const float sc = static_cast<float>(std::sqrt(static_cast<double>(1.0f / static_cast<float>(LX))));

  // Bit-reversal permutation; every element is scaled exactly once.
  int j = 1;
  for (int i = 1; i <= LX; ++i) {
    if (i <= j) {
      const cfloat ctemp = scale(CX[j], sc);
      CX[j] = scale(CX[i], sc);
      CX[i] = ctemp;
    }
    int m = LX / 2;
    while (j > m && m >= 1) {
      j -= m;
      m /= 2;
    }
    j += m;
  }

  // Butterfly stages; the twiddle factor is computed afresh for each index.
  int l = 1;
  while (l < LX) {
    const int istep = 2 * l;
    const float temp = static_cast<float>(static_cast<double>(SIGNI) * pi / l);
    for (int m = 1; m <= l; ++m) {
      const float carg = static_cast<float>(static_cast<double>(m - 1) * temp);
      const cfloat cw(static_cast<float>(std::cos(static_cast<double>(carg))),
                      static_cast<float>(std::sin(static_cast<double>(carg))));
      for (int i = m; i <= LX; i += istep) {
        const cfloat ctemp = mul(cw, CX[i + l]);
        CX[i + l] = CX[i] - ctemp;
        CX[i] = CX[i] + ctemp;
      }
    }
    l = istep;
  }
}

}  // namespace qwl
