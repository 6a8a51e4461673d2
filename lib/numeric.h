// Numeric helpers: bisection search, in-place sort, the frequency grid and
// the minimum and maximum of a strided section.
//
// Arrays are numbered from 1: element [1] is the first entry, [0] is unused.
#pragma once

namespace qwl {

// Bisection search in the monotonic table xx[1..n] (ascending when
// xx[n] >= xx[1], else descending; equal neighbours allowed).  For an
// ascending table j = 0 below xx[1], j = n above xx[n], otherwise
// xx[j] <= x < xx[j+1] with j the last of several equal entries; x equal to
// xx[1] gives 1 and x equal to xx[n] gives n - 1.  Needs n >= 1.
void locate(const float* xx, int n, float x, int& j);

// Ascending sort of arr[1..n] in place (quicksort with median-of-three,
// insertion for short ranges, a fixed stack of 50 integers).
void sort(int n, float* arr);

// freq[1..nfreq], geometric (log_spaced_freqs) or arithmetic between the
// two bounds, ordered from the highest to the lowest.  nfreq = 1 gives
// freqlow; nfreq <= 0 does nothing.
void fill_freq_array(float* freq, int nfreq, float freqlow, float freqhigh, bool log_spaced_freqs);

// Minimum and maximum of a[nstrt], a[nstrt+ninc], ... up to nstop (ninc may
// be negative, never 0).  a[nstrt] is read even when no element is visited.
void mnmax(const float* a, int nstrt, int nstop, int ninc, float& amin, float& amax);

}  // namespace qwl
