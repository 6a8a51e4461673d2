/*
 * Turns layer bottoms and a travel-time model into the rows of a slab model file. Each bottom
 * takes its travel time from the surface out of the model, and a layer's thickness and time are
 * the differences from the entry before it, so the rows are worked out in the order of the
 * bottoms.
 */
#include "slab_file.h"

#include <cmath>

#include "layer_bottoms.h"
#include "layout.h"

namespace slabfit {

void write_slab_file(int nu_out, bool mps, int ndepths, const float* depth_out, const qwl::TTModel& m, float* d4tt,
                     float* tt) {
  static const qwl::Layout head("10X, A, 10X, A, 7X, A, 6X, A, 9X, A, 7X, A, 1X, A, 3X, A, 9X, A, 4X, A, 10X, A");
  static const qwl::Layout row("11(1X, ES12.5)");
  qwl::write_rec(nu_out, head,
                 {"d2b", "thk", "vlayer", "ttlayer", "tt2d", "vavg2d", mps ? "slayer(ms/m)" : "slayer(s/km)",
                  mps ? "savg(ms/m)" : "savg(s/km)", "fqtr", "sqrt_vavg"});
  const double factor = mps ? 1000.0 : 1.0;
  // Entry 0 is the surface, which the first layer's differences need.
  d4tt[0] = 0.0f;
  tt[0] = 0.0f;
  for (int i = 1; i <= ndepths; ++i) {
    d4tt[i] = depth_out[i];
    tt[i] = qwl::tt_for_piecewise_continuous_model(d4tt[i], m.depth_model, m.vel_model, m.tt_model, m.ndepths_model,
                                                   V_HALFSPACE);
    const float thk = static_cast<float>(static_cast<double>(d4tt[i]) - d4tt[i - 1]);
    const float ttlayer = static_cast<float>(static_cast<double>(tt[i]) - tt[i - 1]);
    // For 25 m crossed in 0.25 s this gives 100 m/s, hence a slowness of 1000 / 100 = 10 ms/m.
    const float vlayer = static_cast<float>(static_cast<double>(thk) / ttlayer);
    const float vavg = static_cast<float>(static_cast<double>(d4tt[i]) / tt[i]);
    const float slayer = static_cast<float>(factor / vlayer);
    const float savg = static_cast<float>(factor / vavg);
    const float fqtr = static_cast<float>(1.0 / (4.0 * tt[i]));
    const float sqrt_vavg = static_cast<float>(std::sqrt(static_cast<double>(vavg)));
    qwl::write_rec(nu_out, row, {d4tt[i], thk, vlayer, ttlayer, tt[i], vavg, slayer, savg, fqtr, sqrt_vavg});
  }
}

}  // namespace slabfit
