/*
 * Computes layer-bottom depths by three schemes: logarithmic spacing, even spacing, and equal
 * steps of travel time through a model. The first two are closed formulas. The third tabulates
 * travel time against depth, then reads the table backwards through the linear interpolator to
 * turn evenly spaced times into depths. Arrays are indexed from 1, so callers must supply buffers
 * with one element more than the count.
 */
#include "layer_bottoms.h"

#include <cmath>

#include "freeformat.h"
#include "layout.h"
#include "numeric.h"

namespace slabfit {

using qwl::Layout;
using qwl::write_rec;

void interpolate_1d(const float* x, const float* y, int npts, float ynull, float x_interp, float& y_interp) {
  int j = 0;
  qwl::locate(x, npts, x_interp, j);
  // An index of 0 or npts leaves no pair x[j], x[j + 1] to interpolate between, so the result is
  // ynull instead of an extrapolation.
  if (j == 0 || j == npts) {
    y_interp = ynull;
    return;
  }
  const float t = static_cast<float>((static_cast<double>(x_interp) - x[j]) / (static_cast<double>(x[j + 1]) - x[j]));
  y_interp = static_cast<float>((1.0 - t) * y[j] + static_cast<double>(t) * y[j + 1]);
}

// Steps evenly in log10 of depth: 1 to 100 with three depths gives 1, 10, 100. Needs positive
// depths and ndepths of at least 2.
void log_spaced_bottoms(int ndepths, float depth_start, float depth_stop, float* depth_out) {
  const float ratio = static_cast<float>(static_cast<double>(depth_stop) / depth_start);
  for (int i = 1; i <= ndepths; ++i) {
    const float alogD = static_cast<float>(std::log10(static_cast<double>(depth_start)) +
                                           std::log10(static_cast<double>(ratio)) * (i - 1) / (ndepths - 1));
    depth_out[i] = static_cast<float>(std::pow(10.0, static_cast<double>(alogD)));
  }
}

void even_bottoms(int ndepths, float depth_start, float depth_stop, float* depth_out) {
  for (int i = 1; i <= ndepths; ++i) {
    // From zero, the first bottom is one full step down, since a bottom at 0 would make an empty
    // layer: 0 to 20 with four depths gives 5, 10, 15, 20. Otherwise depth_start is itself the
    // first bottom.
    if (depth_start == 0.0f) {
      depth_out[i] = static_cast<float>(static_cast<double>(i) * depth_stop / ndepths);
    } else {
      depth_out[i] = static_cast<float>(depth_start + (static_cast<double>(depth_stop) - depth_start) * (i - 1) /
                                                          (ndepths - 1));
    }
  }
}

void equal_time_bottoms(const qwl::TTModel& m, int ntt_divisions, int n_tt4interp, float* d4interp,
                        float* tt4interp, float* tt4depths, float* depth_out, int nu_debug) {
  static const Layout text_line("A");
  static const Layout table_row("1X, I6, 1X, ES10.3, 1X, ES10.3");
  static const Layout division_line("\" ntt_divisions=\", 1X, I6, 1X, \"tt2bot=\", 1X, ES10.3, 1X, \"delta_tt=\", 1X, ES10.3");
  const int n = m.ndepths_model;
  // Dividing by n_tt4interp - 1 puts the last table point at the model's deepest depth, within
  // rounding; n_tt4interp must be at least 2.
  const float delta_d4interp = static_cast<float>(static_cast<double>(m.depth_model[n]) / (n_tt4interp - 1));
  d4interp[1] = 0.0f;
  tt4interp[1] = 0.0f;
  for (int i = 2; i <= n_tt4interp; ++i) {
    d4interp[i] = static_cast<float>(static_cast<double>(i - 1) * delta_d4interp);
    tt4interp[i] =
        qwl::tt_for_piecewise_continuous_model(d4interp[i], m.depth_model, m.vel_model, m.tt_model, n, V_HALFSPACE);
  }
  write_rec(nu_debug, text_line, {" i d4interp tt4interp"});
  for (int i = 1; i <= n_tt4interp; ++i) write_rec(nu_debug, table_row, {i, d4interp[i], tt4interp[i]});

  const float tt2bot = m.tt_model[n];
  const float delta_tt = static_cast<float>(static_cast<double>(tt2bot) / ntt_divisions);
  for (int itt = ntt_divisions; itt >= 1; --itt) {
    // Counting back from the bottom makes the last target exactly tt2bot; a total of 2 in four
    // divisions gives 0.5, 1, 1.5, 2.
    tt4depths[itt] = static_cast<float>(tt2bot - static_cast<double>(ntt_divisions - itt) * delta_tt);
    if (itt == ntt_divisions && tt4depths[itt] > tt4interp[n_tt4interp]) {
      // The aim is the model's own total travel time; it lies beyond the
      // table only by rounding, so it is the table's end: the last point.
      depth_out[itt] = m.depth_model[n];
    } else {
      // Time is passed as x and depth as y, which inverts the table; tt4interp must therefore
      // increase with depth.
      interpolate_1d(tt4interp, d4interp, n_tt4interp, YNULL, tt4depths[itt], depth_out[itt]);
    }
  }
  qwl::write_free(nu_debug, {});
  write_rec(nu_debug, division_line, {ntt_divisions, tt2bot, delta_tt});
  write_rec(nu_debug, text_line, {"i, tt, depth"});
  for (int itt = 1; itt <= ntt_divisions; ++itt) write_rec(nu_debug, table_row, {itt, tt4depths[itt], depth_out[itt]});
  qwl::write_free(nu_debug, {});
}

}  // namespace slabfit
