/*
 * Searches a table by bisection, sorts floats in place, and builds frequency grids and strided
 * extremes, on arrays whose first entry is [1]. The grid routine computes its points from freqlow
 * to freqhigh, then relies on the sort and a reversal to put the highest first, whichever bound is
 * larger. The sort keeps its pending ranges on a fixed stack, and running out of it ends the run
 * through stop_run.
 */
#include "numeric.h"

#include <cmath>
#include <utility>

#include "layout.h"
#include "units.h"
#include "errors.h"

namespace qwl {

void locate(const float* xx, int n, float x, int& j) {
  if (n < 1) {  // an empty table: below it, and nothing is read
    j = 0;
    return;
  }
  const bool ascending = xx[n] >= xx[1];
  // The bracket starts just outside the table; jm lies strictly between the two, so xx[0] and xx[n
  // + 1] are never read.
  int jl = 0;
  int ju = n + 1;
  while (ju - jl > 1) {
    const int jm = (ju + jl) / 2;
    if ((x >= xx[jm]) == ascending) {
      jl = jm;
    } else {
      ju = jm;
    }
  }
  // Tested before xx[n] so that a one-point table gives 1, not n - 1 = 0.
  if (x == xx[1]) {
    j = 1;
  } else if (x == xx[n]) {
    j = n - 1;
  } else {
    j = jl;
  }
}

void sort(int n, float* arr) {
  constexpr int M = 7;
  constexpr int NSTACK = 50;
  int istack[NSTACK + 1];
  int jstack = 0;
  int l = 1;
  int ir = n;
  for (;;) {
    if (ir - l < M) {
      for (int j = l + 1; j <= ir; ++j) {
        const float a = arr[j];
        int i = j - 1;
        for (; i >= l; --i) {
          if (arr[i] <= a) break;
          arr[i + 1] = arr[i];
        }
        arr[i + 1] = a;
      }
      if (jstack == 0) return;
      ir = istack[jstack];
      l = istack[jstack - 1];
      jstack -= 2;
    } else {
      const int k = (l + ir) / 2;
      std::swap(arr[k], arr[l + 1]);
      // Leaves arr[l] <= arr[l + 1] <= arr[ir], with the median as pivot in arr[l + 1].
      if (arr[l] > arr[ir]) std::swap(arr[l], arr[ir]);
      if (arr[l + 1] > arr[ir]) std::swap(arr[l + 1], arr[ir]);
      if (arr[l] > arr[l + 1]) std::swap(arr[l], arr[l + 1]);
      int i = l + 1;
      int j = ir;
      const float a = arr[l + 1];
      for (;;) {
        // The median-of-three ends stop both scans for ordered values; the
        // bounds keep a value that compares with nothing (NaN) in the range.
        do ++i; while (arr[i] < a && i < ir);
        do --j; while (arr[j] > a && j > l);
        if (j < i) break;
        std::swap(arr[i], arr[j]);
      }
      arr[l + 1] = arr[j];
      arr[j] = a;
      jstack += 2;
      if (jstack > NSTACK) {
        static const Layout overflow_line("1X, A");
        write_rec(CONSOLE, overflow_line, {"NSTACK too small in sort; STOPPING"});
        stop_run();
      }
      // The longer part is stacked and the shorter one sorted next, which keeps the depth near
      // log2(n).
      if (ir - i + 1 >= j - l) {
        istack[jstack] = ir;
        istack[jstack - 1] = i;
        ir = j - 1;
      } else {
        istack[jstack] = j - 1;
        istack[jstack - 1] = l;
        l = i;
      }
    }
  }
}

void fill_freq_array(float* freq, int nfreq, float freqlow, float freqhigh, bool log_spaced_freqs) {
  if (nfreq <= 0) return;
  if (nfreq == 1) {
    // Both spacings give freqlow for the first point of any longer grid.
    freq[1] = freqlow;
    return;
  }
  if (log_spaced_freqs) {
    const float ratio = static_cast<float>(static_cast<double>(freqhigh) / freqlow);
    for (int i = 1; i <= nfreq; ++i) {
      const float expo = static_cast<float>(static_cast<double>(i - 1) / (nfreq - 1));
      freq[i] = static_cast<float>(freqlow * std::pow(static_cast<double>(ratio), static_cast<double>(expo)));
    }
  } else {
    const double span = static_cast<double>(freqhigh) - freqlow;
    for (int i = 1; i <= nfreq; ++i) {
      freq[i] = static_cast<float>(freqlow + span * (i - 1) / (nfreq - 1));
    }
  }
  // With bounds 1 and 100 and three geometric points, 1, 10, 100 become 100, 10, 1.
  sort(nfreq, freq);
  for (int i = 1; i <= nfreq / 2; ++i) std::swap(freq[i], freq[nfreq - i + 1]);
}

void mnmax(const float* a, int nstrt, int nstop, int ninc, float& amin, float& amax) {
  amax = a[nstrt];
  amin = amax;
  // 1 to 4 by 2 gives (3 + 2) / 2 = 2 trips; 3 to 1 by 1 gives -1, so the loop is skipped.
  const int trips = (nstop - nstrt + ninc) / ninc;
  int i = nstrt;
  for (int t = 0; t < trips; ++t, i += ninc) {
    if (a[i] < amin) {
      amin = a[i];
    } else if (a[i] > amax) {
      amax = a[i];
    }
  }
}

}  // namespace qwl
