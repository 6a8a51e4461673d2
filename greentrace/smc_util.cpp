/*
 * Finds the extremes of a strided array section and solves the spherical triangle between two
 * points. The two functions share no state and hand results back through reference arguments. In
 * distaz, distance and forward azimuth come from one set of vector components, and the back
 * azimuth from the same formulas with the ends exchanged.
 */
#include "smc_util.h"

#include <cmath>

#include "constants.h"
#include "errors.h"

namespace qwl {

void mnmaxidx(const float* a, int nstrt, int nstop, int ninc, float& amin, float& amax,
              int& indx_min, int& indx_max) {
  // A zero step would never leave the section.
  if (ninc == 0) input_error("", 0, "a non-zero index step", "0");
  amax = a[nstrt];
  indx_max = nstrt;
  amin = amax;
  indx_min = nstrt;
  // Counting steps up front serves both directions: 1 to 6 by 2 gives (5 + 2) / 2 = 3 entries, 6
  // to 1 by -1 gives 6, and 1 to 0 by 1 gives none.
  const long count = (static_cast<long>(nstop) - nstrt + ninc) / ninc;
  for (long k = 0; k < count; ++k) {
    const int i = static_cast<int>(nstrt + k * ninc);
    // Strict comparisons keep the first index among equal values.
    if (a[i] > amax) {
      amax = a[i];
      indx_max = i;
    } else if (a[i] < amin) {
      amin = a[i];
      indx_min = i;
    }
  }
}

void distaz(float wlongsign, float alat, float along, float blat, float blong, float& rdeg,
            float& rkm, float& az, float& baz) {
  if (alat == blat && along == blong) {
    rdeg = 0.0f;
    rkm = 0.0f;
    az = 0.0f;
    baz = 0.0f;
    return;
  }
  const float dtor = d2r;
  auto f = [](double v) { return static_cast<float>(v); };

  float alatr = f(static_cast<double>(alat) * dtor);
  // Both longitudes become east positive: with wlongsign = 1, an input of 1 turns into -1 degree
  // in radians.
  const float alongr = f(-(static_cast<double>(wlongsign) * along * dtor));
  float blatr = f(static_cast<double>(blat) * dtor);
  const float blongr = f(-(static_cast<double>(wlongsign) * blong * dtor));

  // Geocentric latitudes.
  alatr = f(std::atan(0.993305 * std::tan(static_cast<double>(alatr))));
  blatr = f(std::atan(0.993305 * std::tan(static_cast<double>(blatr))));
  const float ca = f(std::cos(static_cast<double>(alatr)));
  const float cb = f(std::cos(static_cast<double>(blatr)));
  const float sa = f(std::sin(static_cast<double>(alatr)));
  const float sb = f(std::sin(static_cast<double>(blatr)));

  const double d = static_cast<double>(blongr) - alongr;
  float a = f(cb * std::sin(d));
  float b = f(static_cast<double>(ca) * sb - static_cast<double>(sa) * cb * std::cos(d));
  const float cd = f(static_cast<double>(ca) * cb * std::cos(d) + static_cast<double>(sa) * sb);
  // The sine comes from the components a (east) and b (north), so atan2 keeps digits at short
  // distances where an arc cosine of cd would lose them.
  const float sd = f(std::sqrt(static_cast<double>(a) * a + static_cast<double>(b) * b));

  rdeg = f(std::atan2(static_cast<double>(sd), static_cast<double>(cd)) / dtor);
  rkm = f(static_cast<double>(rdeg) * 111.19);
  az = f(std::atan2(static_cast<double>(a), static_cast<double>(b)) / dtor);
  // atan2 gives -180 to 180, so due west arrives as -90 and becomes 270.
  if (az < 0.0f) az = f(static_cast<double>(az) + 360.0);

  const double e = static_cast<double>(alongr) - blongr;
  a = f(ca * std::sin(e));
  b = f(static_cast<double>(cb) * sa - static_cast<double>(sb) * ca * std::cos(e));
  baz = f(std::atan2(static_cast<double>(a), static_cast<double>(b)) / dtor);
  if (baz < 0.0f) baz = f(static_cast<double>(baz) + 360.0);
}

}  // namespace qwl
