// In-place radix-2 discrete Fourier transform.
#pragma once

#include <complex>

namespace qwl {

// CX[1..LX] (element [0] unused) is replaced by its transform
//   CX(k) = 1/sqrt(LX) * sum_{j=1..LX} CX(j) exp(I SIGNI 2 pi (j-1)(k-1)/LX),
// so a transform with SIGNI = -1 followed by one with +1 returns the input.
// Decimation in time: bit-reversal permutation (with the scaling), then the
// butterfly stages.  LX must be a power of two (1 or more); any other length
// raises an input error before CX is touched.
void fork(int LX, std::complex<float>* CX, float SIGNI);

}  // namespace qwl
