// What fullresprep reads of a qwlcalc file, at fixed lines and columns:
// line 4, the velocity, density and angle of incidence at the source level;
// line 6, the depth-point and layer counts and the quarter-wavelength
// frequency of the model bottom; then one row per layer (lines 9 on),
// cells 7 to 11: thickness, velocity, density, 1/Q and slowness.
#pragma once

namespace fullresprep {

// Passes over lines 1 to 3 and reads line 4 of the file open on `nu`.
void read_qwlcalc_source(int nu, float& velsource, float& denssource, float& theta);

// Passes over line 5, reads line 6 and passes over lines 7 and 8.  A count
// below 0 is an input error naming the file, line 6 and the count's columns.
void read_qwlcalc_counts(int nu, int& ndepths, int& nout, float& fmin4model);

// Reads the next layer row.
void read_qwlcalc_layer(int nu, float& thick, float& vel, float& dens, float& qi_samp, float& slowness);

}  // namespace fullresprep
