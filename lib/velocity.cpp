/*
 * Computes density, site class, slowness, travel time and eta from plain numbers, keeping no
 * results between calls. Intermediate steps run largely in double and are rounded to float at
 * chosen points, so moving or dropping a cast can change the last digits of a result. Both eta
 * functions start from the same rounded log10 of f over f2b and differ in how they turn it into an
 * exponent. Only density can write a message and end the run.
 */
#include "velocity.h"

#include <cmath>
#include <limits>

#include "errors.h"
#include "freeformat.h"
#include "numeric.h"
#include "text.h"
#include "units.h"

namespace qwl {

// dd_dv is written only on the interpolating path; the constant ends and the built-in relations
// leave the caller's value as it was.
float density(float vels, bool specify_dens_coeff, float dens_low, float vel_low, float dens_high,
              float vel_high, float& dd_dv, std::string& units_c) {
  int nc_units_c = 0;
  trim_c(units_c, nc_units_c);
  std::string units_uc = units_c.substr(0, 3);
  units_uc.resize(3, ' ');
  upstr(units_uc);

  if (specify_dens_coeff) {
    if (vels < vel_low) return dens_low;
    if (vels > vel_high) return dens_high;
    // The slope is rounded to float before it is used, so the density agrees with the dd_dv handed
    // back. Through (200, 1.8) and (1000, 2.2) the slope is 0.0005, and a velocity of 600 gives
    // 2.0.
    dd_dv = static_cast<float>((static_cast<double>(dens_high) - dens_low) /
                               (static_cast<double>(vel_high) - vel_low));
    return static_cast<float>(dens_low + (static_cast<double>(vels) - vel_low) * dd_dv);
  }

  float vel = 0.0f;
  if (units_uc == "KPS") {
    vel = vels;
  } else if (units_uc == "MPS") {
    vel = static_cast<float>(static_cast<double>(vels) / 1000.0f);
  } else {
    write_free(CONSOLE, {" ERROR, units_uc = ", units_uc, " which is not a valid string; QUITTING"});
    stop_run();
  }

  const double v = vel;
  double d;
  // From here on the velocity is in km/s. Below 0.3 the density comes straight from it; from 0.3
  // up it goes through vp, which is rounded to float first. For example, 760 m/s becomes 0.76, vp
  // is about 2.168 and the density about 2.11.
  if (vel < 0.3f) {
    d = 1.0 + 1.53f * std::pow(v, static_cast<double>(0.85f)) /
                  (0.35f + 1.889f * std::pow(v, static_cast<double>(1.7f)));
  } else {
    const double v2 = v * v;
    const float vp_f = static_cast<float>(0.9409f + 2.0947f * v - 0.8206f * v2 + 0.2683f * v2 * v -
                                          0.0251f * v2 * v2);
    const double vp = vp_f;
    if (vel < 3.55f) {
      d = 1.74f * std::pow(vp, static_cast<double>(0.25f));
    } else {
      const double p2 = vp * vp;
      const double p3 = p2 * vp;
      d = 1.6612f * vp - 0.4721f * p2 + 0.0671f * p3 - 0.0043f * p3 * vp + 0.000106f * p3 * p2;
    }
  }
  return static_cast<float>(d);
}

// The upper bounds are strict and the lowest is inclusive: exactly 760 gives C, exactly 360 gives
// D, and exactly 180 is still D.
void nhrpclss(float avgv, char& cls) {
  static const char letters[] = "ABCDE";
  // A value that is not a number fails every test and gets "E".
  if (avgv > 1500.0f) {
    cls = letters[0];
  } else if (avgv > 760.0f) {
    cls = letters[1];
  } else if (avgv > 360.0f) {
    cls = letters[2];
  } else if (avgv >= 180.0f) {
    cls = letters[3];
  } else {
    cls = letters[4];
  }
}

float slowness_ms_per_m(float vel, bool mps) {
  return static_cast<float>((mps ? 1000.0 : 1.0) / vel);
}

float tt4vert(float z, const float* d2bot, const float* vel, int nlayers) {
  float t = 0.0f;
  for (int i = 1; i <= nlayers; ++i) {
    // A depth equal to a layer's bottom is timed within that layer. With bottoms 0, 10, 30 and
    // velocities 200 and 400, z = 20 gives 10/200 + 10/400 = 0.075.
    if (z > d2bot[i]) {
      t = static_cast<float>(t + (static_cast<double>(d2bot[i]) - d2bot[i - 1]) / vel[i]);
    } else {
      return static_cast<float>(t + (static_cast<double>(z) - d2bot[i - 1]) / vel[i]);
    }
  }
  // Reached when z lies below the last bottom; it reads vel[nlayers], so at least one layer is
  // needed.
  return static_cast<float>(t + (static_cast<double>(z) - d2bot[nlayers]) / vel[nlayers]);
}

namespace {

// log10(f/f2b), the quotient and the logarithm each rounded to single precision.
float log10_of_ratio(float f, float f2b) {
  const float fNorm = static_cast<float>(static_cast<double>(f) / f2b);
  return static_cast<float>(std::log10(static_cast<double>(fNorm)));
}

}  // namespace

float EtaForSRImodFromFunction(float f, float f2b) {
  static const float log10_lo = static_cast<float>(std::log10(static_cast<double>(0.05f)));
  static const float log10_span = static_cast<float>(std::log10(static_cast<double>(25.0f)));
  const float x = log10_of_ratio(f, f2b);
  // u is 0 at f/f2b = 0.05 and 1 at 1.25. At u = 1 the base is 0.76 and eta about 0.614.
  const double u = static_cast<float>((static_cast<double>(x) - log10_lo) / log10_span);
  const double u2 = u * u;
  const double u3 = u2 * u;
  const double u4 = u2 * u2;
  const double u6 = u3 * u3;
  const double one_minus_u6 = static_cast<float>(1.0 - u6);
  const double base = static_cast<float>(one_minus_u6 * one_minus_u6 + 0.76f * u3);
  // The exponent is not an integer, so std::pow would return NaN for a negative base; the sign is
  // therefore taken out before the call.
  const double third = 1.0f / 3.0f;
  // Real cube root of a negative base: the negative root.
  const double root = base < 0.0 ? -std::pow(-base, third) : std::pow(base, third);
  return static_cast<float>(0.56f * u4 / root);
}

float EtaForSRImodFromCSV(float f, float f2b, const float* alogfFromEtaCSV,
                          const float* meanEtaFromEtaCSV, int nEtaCSV) {
  // An empty table has no value to give.
  if (nEtaCSV < 1) return std::numeric_limits<float>::quiet_NaN();
  const float x = log10_of_ratio(f, f2b);
  int j = 0;
  locate(alogfFromEtaCSV, nEtaCSV, x, j);
  if (j == 0) return meanEtaFromEtaCSV[1];
  // Returning here also keeps the read of element j + 1 below inside the table.
  if (j == nEtaCSV) return meanEtaFromEtaCSV[nEtaCSV];
  // The weight uses the fixed step, not the distance between the two entries, so a table with
  // another spacing would be interpolated wrongly. An x 0.0007275 above entry j gives eps = 0.25.
  const double eps = static_cast<float>((static_cast<double>(x) - alogfFromEtaCSV[j]) / dlogfNorm);
  return static_cast<float>((1.0 - eps) * meanEtaFromEtaCSV[j] + eps * meanEtaFromEtaCSV[j + 1]);
}

}  // namespace qwl
