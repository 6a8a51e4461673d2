/*
 * Turns a point model into layers in two passes. The first integrates travel time, density and
 * kappa from the surface down, keeping the running totals per point in float work arrays. The
 * second reads layer bottoms off those totals, either at the quarter-wavelength times of a
 * frequency grid or at the model's own points. Layer properties are differences of totals between
 * successive bottoms, so the grid must run from high to low frequency. The half-space is one more
 * point at the bottom depth, written before the second pass, which relies on it.
 */
#include "qwl.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "constants.h"
#include "errors.h"
#include "numeric.h"

namespace qwl {

namespace {

// Fills the slope entries of a step so that they do not read as 0, which means constant velocity
// below. Steps themselves are recognised by equal depths, not by this value.
constexpr float STEP_MARKER = 1.0e10f;  // gradient of an interval of zero thickness

// Arithmetic runs in double and is rounded to single precision at chosen places. Removing or
// moving one of these roundings changes the last digits of everything computed from that result.
inline float f32(double v) { return static_cast<float>(v); }

// Angle of incidence (degrees) of an average velocity by Snell's law; the
// arguments of the square root and of the arc cosine are single precision.
inline float aoi_of(float p, float avgvel, float d2r) {
  // The product is the sine of the angle and must not exceed 1 in size, or the root is NaN. With p
  // = 0.5/600 and 300 m/s it is 0.25, the root is 0.9682 and the angle 14.48 degrees.
  const double pv = static_cast<double>(p) * avgvel;
  const float root = f32(std::sqrt(static_cast<double>(f32(1.0 - pv * pv))));
  return f32(std::acos(static_cast<double>(root)) / d2r);
}

// Quarter-wavelength amplification; the arguments of the square roots and
// of the cosines are single precision.
inline float amp_of(float vel_ref, float dens_ref, double cos_src, float avgvel, float avgdens,
                    float avgaoi, float d2r) {
  // Impedance ratio of half-space to average: 600 m/s and 2.5 over 300 m/s and 2 give 2.5, hence
  // an amplification of 1.58 at vertical incidence, where both cosines are 1.
  const double imp = f32(static_cast<double>(vel_ref) * dens_ref /
                         (static_cast<double>(avgvel) * avgdens));
  const double cos_avg = std::cos(static_cast<double>(f32(static_cast<double>(avgaoi) * d2r)));
  const double angles = f32(cos_src / cos_avg);
  return f32(std::sqrt(imp) * std::sqrt(angles));
}

// Kappa gathered over the thickness dz below a point with velocity v0 and
// 1/Q q0, for the gradients sv (velocity) and sq (1/Q) of the interval, whose
// bottom has the velocity v_bottom.
inline double kappa_increment(double dz, double v0, double q0, double sv, double sq, double v_bottom) {
  // This is the integral of (q0 + sq z) / (v0 + sv z) from 0 to dz. The logarithmic form divides
  // by sv, so constant velocity needs its own polynomial form.
  if (sv == 0.0) return dz * q0 / v0 + 0.5 * (sq / v0) * dz * dz;
  double v1 = f32(v0 + sv * dz);
  // The gradient is a rounded float: where the velocity falls to a tiny one,
  // the line can reach 0 or less near the bottom, whose velocity is its own.
  if (!(v1 > 0.0)) v1 = v_bottom;
  // With v0 = 100, sv = 10, q0 = 0.01, sq = 0.001 and dz = 20 the first term is 0.002 and the
  // second 0, because 1/Q is then proportional to velocity.
  return sq * dz / sv + (q0 * sv - v0 * sq) / (sv * sv) * std::log(v1 / v0);
}

void need_room(std::initializer_list<const std::vector<float>*> arrays, int last, const char* what) {
  for (const std::vector<float>* a : arrays) {
    // Entries count from 0, so entry `last` needs a size of at least last + 1.
    if (static_cast<long>(a->size()) <= last) {
      input_error("", 0, std::string(what) + " with room for entry " + std::to_string(last),
                  "an array of " + std::to_string(a->size()) + " entries");
    }
  }
}

// Every layer array of `out` has room for layers 1..nout.
void need_layer_room(const constant_velocity_model& out, int nout) {
  need_room({&out.d2lyrbot, &out.thick_layer, &out.vel_layer, &out.dens_layer, &out.qi_layer,
             &out.tt2lyrbot, &out.avgvel2lyrbot, &out.avgdens2lyrbot, &out.avgaoi2lyrbot,
             &out.akappa2lyrbot, &out.freq_out, &out.amp_out, &out.akappa_out, &out.ampxkappa_out},
            nout, "a layer array");
}

}  // namespace

// The point count is passed by value and stays as the caller has it, so a repeated call with the
// same count overwrites the same half-space point. Entries of `out` above nout keep whatever an
// earlier call left there.
void construct_constant_velocity_model(int ndepthsOriginalModel, piecewise_continuous_model& model,
                                       float vel_ref, float dens_ref, float aoi_src, float p,
                                       float akappa_fixed, float& freqlow, float freqhigh,
                                       int nfreq_in, bool log_spaced_freqs,
                                       constant_velocity_model& out) {
  const int n = ndepthsOriginalModel;
  if (n < 1) {
    input_error("", 0, "a velocity model of at least 1 point", std::to_string(n) + " points");
  }
  // One entry is reserved for the half-space, so n itself may reach only MLAYR - 1.
  if (n + 1 > MLAYR) {
    input_error("", 0, "at most " + std::to_string(MLAYR - 1) + " points in a velocity model",
                std::to_string(n) + " points");
  }
  if (std::abs(static_cast<long>(nfreq_in)) > MNFREQS) {
    input_error("", 0, "at most " + std::to_string(MNFREQS) + " frequencies",
                std::to_string(nfreq_in) + " frequencies");
  }
  const int ndepths = n + 1;
  need_room({&model.depth, &model.vel, &model.dens, &model.qi}, ndepths, "a model array");

  float* depth = model.depth.data();
  float* vel = model.vel.data();
  float* dens = model.dens.data();
  float* qi = model.qi.data();

  // Work arrays for points 0..ndepths, one allocation per call, all 0.
  const size_t len = static_cast<size_t>(ndepths) + 1;
  // The zeros matter: tt, dens_int and akappa at point 1 are never assigned and serve as the start
  // of the integration.
  std::vector<float> work(10 * len, 0.0f);
  float* tt = work.data();
  float* dens_int = tt + len;
  float* akappa = dens_int + len;
  float* avgvel = akappa + len;
  float* avgdens = avgvel + len;
  float* avgaoi = avgdens + len;
  float* del_z = avgaoi + len;
  float* slope_v = del_z + len;
  float* slope_r = slope_v + len;
  float* slope_qi = slope_r + len;

  // Integration down the model.
  avgvel[1] = vel[1];
  // The totals start at 0 at point 1 while the averages divide by the depth itself, so they are
  // averages from the surface only if depth[1] is 0.
  avgdens[1] = dens[1];
  for (int id = 2; id <= n; ++id) {
    // No thickness means no gradient to divide out, and the totals carry over unchanged. Both
    // points of a step thus share one travel time.
    if (depth[id] == depth[id - 1]) {
      slope_v[id] = STEP_MARKER;
      slope_r[id] = STEP_MARKER;
      slope_qi[id] = STEP_MARKER;
      tt[id] = tt[id - 1];
      dens_int[id] = dens_int[id - 1];
      akappa[id] = akappa[id - 1];
    } else {
      const float dz_f = f32(static_cast<double>(depth[id]) - depth[id - 1]);
      const double dz = dz_f;
      del_z[id] = dz_f;
      slope_r[id] = f32((static_cast<double>(dens[id]) - dens[id - 1]) / dz);
      // Exact for a linear density: 1.8 to 2.2 over 20 m has the slope 0.02 and adds 36 + 4 = 40.
      dens_int[id] = f32(dens_int[id - 1] + dens[id - 1] * dz + 0.5 * slope_r[id] * dz * dz);
      slope_qi[id] = f32((static_cast<double>(qi[id]) - qi[id - 1]) / dz);
      if (vel[id] == vel[id - 1]) {
        slope_v[id] = 0.0f;
        tt[id] = f32(tt[id - 1] + dz / vel[id]);
        akappa[id] = f32(akappa[id - 1] + dz * qi[id - 1] / vel[id] +
                         0.5 * (static_cast<double>(slope_qi[id]) / vel[id]) * dz * dz);
      } else {
        slope_v[id] = f32((static_cast<double>(vel[id]) - vel[id - 1]) / dz);
        const double sv = slope_v[id];
        const double sq = slope_qi[id];
        const double lnv = std::log(static_cast<double>(vel[id]) / vel[id - 1]);
        // Time through a linear velocity is ln(v2/v1) / slope: 100 to 300 m/s over 20 m gives ln 3
        // / 10 = 0.10986 s.
        tt[id] = f32(tt[id - 1] + (1.0 / sv) * lnv);
        akappa[id] = f32(akappa[id - 1] + sq * dz / sv +
                         (qi[id - 1] * sv - vel[id - 1] * sq) / (sv * sv) * lnv);
      }
    }
    avgvel[id] = f32(static_cast<double>(depth[id]) / tt[id]);
    avgdens[id] = f32(static_cast<double>(dens_int[id]) / depth[id]);
    avgaoi[id] = aoi_of(p, avgvel[id], d2r);
  }

  // Model bottom, and the half-space appended as a step at the bottom.
  out.fmin4OrigModel = f32(1.0 / (4.0 * tt[n]));
  depth[ndepths] = depth[n];
  vel[ndepths] = vel_ref;
  dens[ndepths] = dens_ref;
  qi[ndepths] = 0.0f;
  slope_v[ndepths] = STEP_MARKER;
  slope_r[ndepths] = STEP_MARKER;
  slope_qi[ndepths] = STEP_MARKER;
  // The totals equal those of the bottom, so a search that ends at ndepths measures its remaining
  // time and depth from the bottom.
  tt[ndepths] = tt[n];
  avgvel[ndepths] = avgvel[n];
  avgdens[ndepths] = avgdens[n];
  akappa[ndepths] = akappa[n];
  dens_int[ndepths] = dens_int[n];

  // The first grid layer subtracts entry 0 as its upper bottom. The room for the other entries can
  // be checked only once the number of layers is known.
  need_room({&out.d2lyrbot, &out.tt2lyrbot, &out.avgdens2lyrbot, &out.akappa2lyrbot}, 0,
            "a layer array");
  out.tt2lyrbot[0] = 0.0f;
  out.d2lyrbot[0] = 0.0f;
  out.avgdens2lyrbot[0] = 0.0f;
  out.akappa2lyrbot[0] = 0.0f;

  const double cos_src = std::cos(static_cast<double>(f32(static_cast<double>(aoi_src) * d2r)));

  float* d2lyrbot = out.d2lyrbot.data();
  float* thick_layer = out.thick_layer.data();
  float* vel_layer = out.vel_layer.data();
  float* dens_layer = out.dens_layer.data();
  float* qi_layer = out.qi_layer.data();
  float* tt2lyrbot = out.tt2lyrbot.data();
  float* avgvel2lyrbot = out.avgvel2lyrbot.data();
  float* avgdens2lyrbot = out.avgdens2lyrbot.data();
  float* avgaoi2lyrbot = out.avgaoi2lyrbot.data();
  float* akappa2lyrbot = out.akappa2lyrbot.data();
  float* freq_out = out.freq_out.data();
  float* amp_out = out.amp_out.data();

  if (nfreq_in != 0) {
    // Layers with bottoms at the quarter-wavelength depths of the grid.
    const int nfreq = std::abs(nfreq_in);
    need_layer_room(out, nfreq);
    // Written through the reference, so the caller sees the replaced value. It must precede the
    // filling of the grid.
    if (nfreq_in < 0) freqlow = out.fmin4OrigModel;
    fill_freq_array(freq_out, nfreq, freqlow, freqhigh, log_spaced_freqs);
    out.nout = nfreq;

    for (int i = 1; i <= nfreq; ++i) {
      tt2lyrbot[i] = f32(1.0 / (4.0 * freq_out[i]));
      int j = 0;
      locate(tt, ndepths, tt2lyrbot[i], j);
      // Otherwise interval j + 1 would be the step, whose slopes are markers. The same move leads
      // from the model bottom n to ndepths, which selects the half-space branches.
      if (j < ndepths && depth[j + 1] == depth[j]) ++j;  // at a step, go on from the lower point

      const float delta_tt = f32(static_cast<double>(tt2lyrbot[i]) - tt[j]);
      double delta_z;
      if (j == ndepths) {
        delta_z = f32(static_cast<double>(vel_ref) * delta_tt);
      } else if (slope_v[j + 1] == 0.0f) {
        delta_z = f32(static_cast<double>(vel[j]) * delta_tt);
      } else {
        const double sv = slope_v[j + 1];
        // Inverse of the logarithmic travel time: from 100 m/s with slope 10, 0.05 s reaches 10
        // (exp(0.5) - 1) = 6.49 m. Slopes are stored at the lower point of their interval, hence j
        // + 1.
        delta_z = f32(vel[j] * (std::exp(sv * delta_tt) - 1.0) / sv);
      }

      d2lyrbot[i] = f32(depth[j] + delta_z);
      thick_layer[i] = f32(static_cast<double>(d2lyrbot[i]) - d2lyrbot[i - 1]);
      const double dtt = static_cast<double>(tt2lyrbot[i]) - tt2lyrbot[i - 1];
      vel_layer[i] = f32(thick_layer[i] / dtt);
      avgvel2lyrbot[i] = f32(static_cast<double>(d2lyrbot[i]) / tt2lyrbot[i]);
      avgaoi2lyrbot[i] = aoi_of(p, avgvel2lyrbot[i], d2r);

      float densint2lyrbot;
      if (j == ndepths) {
        densint2lyrbot = f32(dens_int[j] + static_cast<double>(dens_ref) * delta_z);
        akappa2lyrbot[i] = akappa[j];  // 1/Q is 0 in the half-space
      } else {
        densint2lyrbot = f32(dens_int[j] + dens[j] * delta_z +
                             0.5 * slope_r[j + 1] * delta_z * delta_z);
        akappa2lyrbot[i] =
            f32(akappa[j] + kappa_increment(delta_z, vel[j], qi[j], slope_v[j + 1], slope_qi[j + 1], vel[j + 1]));
      }
      avgdens2lyrbot[i] = f32(static_cast<double>(densint2lyrbot) / d2lyrbot[i]);
      amp_out[i] = amp_of(vel_ref, dens_ref, cos_src, avgvel2lyrbot[i], avgdens2lyrbot[i],
                          avgaoi2lyrbot[i], d2r);
      // Kappa is time multiplied by 1/Q, so the difference over dtt is the layer's mean 1/Q:
      // 0.0005 / 0.05 s = 0.01.
      qi_layer[i] = f32((static_cast<double>(akappa2lyrbot[i]) - akappa2lyrbot[i - 1]) / dtt);
      // Depth times average density restores the density integral: (90 * 2.3333 - 15 * 2) / 75 =
      // 2.4.
      dens_layer[i] = f32((static_cast<double>(d2lyrbot[i]) * avgdens2lyrbot[i] -
                           static_cast<double>(d2lyrbot[i - 1]) * avgdens2lyrbot[i - 1]) /
                          thick_layer[i]);
    }
  } else {
    // One layer per interval of the model; steps and the half-space give none.
    std::vector<int> iout(static_cast<size_t>(std::min(ndepths, MNFREQS)) + 1, 0);
    int nout = 0;
    for (int idepth = 2; idepth <= ndepths; ++idepth) {
      if (depth[idepth] == depth[idepth - 1]) continue;
      // Tested before the entry is stored, so iout cannot overrun. The rest of the model is still
      // counted, to report the full number of layers.
      if (nout == MNFREQS) {
        int count = nout;
        for (int k = idepth; k <= ndepths; ++k) count += depth[k] != depth[k - 1];
        input_error("", 0, "at most " + std::to_string(MNFREQS) + " layers at the model's points",
                    std::to_string(count) + " layers");
      }
      iout[++nout] = idepth;
    }
    need_layer_room(out, nout);
    out.nout = nout;
    for (int i = 1; i <= nout; ++i) {
      const int k = iout[i];
      thick_layer[i] = f32(static_cast<double>(depth[k]) - depth[k - 1]);
      const double dtt = static_cast<double>(tt[k]) - tt[k - 1];
      vel_layer[i] = f32(thick_layer[i] / dtt);
      dens_layer[i] = f32((static_cast<double>(depth[k]) * avgdens[k] -
                           static_cast<double>(depth[k - 1]) * avgdens[k - 1]) /
                          thick_layer[i]);
      freq_out[i] = f32(1.0 / (4.0 * tt[k]));
      avgvel[k] = f32(static_cast<double>(depth[k]) / tt[k]);
      amp_out[i] = amp_of(vel_ref, dens_ref, cos_src, avgvel[k], avgdens[k], avgaoi[k], d2r);
      qi_layer[i] = f32((static_cast<double>(akappa[k]) - akappa[k - 1]) / dtt);
      d2lyrbot[i] = depth[k];
      tt2lyrbot[i] = tt[k];
      akappa2lyrbot[i] = akappa[k];
      avgvel2lyrbot[i] = avgvel[k];
      avgdens2lyrbot[i] = avgdens[k];
      avgaoi2lyrbot[i] = avgaoi[k];
    }
  }

  // Kappa: the whole model's kappa acts on every layer's amplification.
  out.akappa4amp = f32(static_cast<double>(akappa[n]) + akappa_fixed);
  const double kappa_factor = -static_cast<double>(pi) * out.akappa4amp;
  for (int i = 1; i <= out.nout; ++i) {
    // Here each layer gets its own kappa down to its bottom, unlike the damping in the next line:
    // a kappa of 0.012 at 5 Hz multiplies the amplification by 0.828.
    out.akappa_out[i] = f32(static_cast<double>(akappa2lyrbot[i]) + akappa_fixed);
    out.ampxkappa_out[i] = f32(amp_out[i] * std::exp(kappa_factor * freq_out[i]));
  }
}

}  // namespace qwl
