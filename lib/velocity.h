// Velocity relations and the eta exponent: density from shear velocity, the
// site-class letter, vertical travel time through layers, and the exponent
// eta of the modified square-root-impedance amplification (closed formula
// and table look-up).
#pragma once

#include <string>

namespace qwl {

// Step of the eta table in log10(f/f2b) that the look-up assumes.
inline constexpr float dlogfNorm = 0.00291f;

// Density (g/cm^3 for the built-in relations) from the shear velocity `vels`.
// With specify_dens_coeff the user's linear relation through
// (vel_low, dens_low) and (vel_high, dens_high) is used, held constant
// outside it, and dd_dv is set to its slope when a velocity lies between the
// two points.  Otherwise the units text decides m/s ("MPS") or km/s ("KPS")
// by its first three characters; any other text is a fatal stop.  `units_c`
// is a fixed-length text; it is cleaned and left-justified in place.
float density(float vels, bool specify_dens_coeff, float dens_low, float vel_low, float dens_high,
              float vel_high, float& dd_dv, std::string& units_c);

// Site-class letter 'A' to 'E' from an average shear velocity in m/s.
void nhrpclss(float avgv, char& cls);

// The slowness of velocity `vel` in ms/m, as the tables give it: 1000 / vel
// for m/s (`mps`), 1 / vel for km/s.
float slowness_ms_per_m(float vel, bool mps);

// Vertical travel time from d2bot[0] down to depth z through layers with
// bottoms d2bot[1..nlayers] and velocities vel[1..nlayers]; the last layer
// continues downwards.
float tt4vert(float z, const float* d2bot, const float* vel, int nlayers);

// Eta at frequency f for a model whose bottom has the quarter-wavelength
// frequency f2b, by the closed formula.  Where the base of the power 1/3 is
// negative (f/f2b between about 0.00133 and 0.00342) the real cube root is
// taken: a negative base gives a negative root.
float EtaForSRImodFromFunction(float f, float f2b);

// Eta at f from the table alogfFromEtaCSV[1..nEtaCSV] (log10(f/f2b),
// ascending, in steps of dlogfNorm) and meanEtaFromEtaCSV[1..nEtaCSV]:
// linear interpolation with the fixed step, the end values outside.
float EtaForSRImodFromCSV(float f, float f2b, const float* alogfFromEtaCSV,
                          const float* meanEtaFromEtaCSV, int nEtaCSV);

}  // namespace qwl
