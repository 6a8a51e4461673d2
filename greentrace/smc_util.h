// Numeric helpers of the SMC time-series file: extremes of an array section
// and the great-circle distance and azimuths between two points.
#pragma once

namespace qwl {

// Smallest and largest of a[nstrt], a[nstrt+ninc], ... up to nstop (arrays
// numbered from 1), with the index of the first entry holding each.  a[nstrt]
// is read even when the section is empty.  ninc = 0 raises an input error.
void mnmaxidx(const float* a, int nstrt, int nstop, int ninc, float& amin, float& amax,
              int& indx_min, int& indx_max);

// Distance and azimuths from point a to point b (degrees).  wlongsign = -1
// takes longitudes east positive, +1 west positive.  rdeg in geocentric
// degrees, rkm = 111.19 rdeg; az at a toward b and baz at b toward a, degrees
// clockwise from north.
void distaz(float wlongsign, float alat, float along, float blat, float blong, float& rdeg,
            float& rkm, float& az, float& baz);

}  // namespace qwl
