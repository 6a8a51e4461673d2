/*
 * Turns one velocity model into a table of travel time against depth and the figures of its
 * summary row. The output depths are laid out first, and a model needing too many rows is rejected
 * at that point, so the caller can hold back from opening the profile file. The table then takes
 * one travel time per depth and derives its other columns from it, while the 30 m results travel
 * in ProfileSummary to the summary row. Sums and quotients are mostly formed in double and rounded
 * to float when stored, which fixes the printed digits.
 */
#include "profile_file.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "freeformat.h"
#include "layout.h"
#include "units.h"
#include "velocity.h"

namespace tzprof {

using qwl::Item;
using qwl::Layout;
using qwl::write_rec;

// Fills d4tt up to index MAX_PROFILE_ROWS at most, so the caller's array needs that many elements
// plus one for the surface at [0].
bool form_output_depths(float bottom, const ProfileControls& p, std::string_view f_in, float* d4tt, int& nd4tt) {
  const float depth_max4tt = (p.depth_max4tt_in <= bottom || p.extend_depth) ? p.depth_max4tt_in : bottom;
  // Integer part of the quotient plus a small tolerance, formed in double.
  const double count = static_cast<double>(depth_max4tt) / p.ddepth4tt + 0.01;
  // The limit is tested on the double, before the cast to int could overflow. A step of 1 down to
  // 50000 gives 50000.01, which is refused and reported as 50000; the cap of 1e18 keeps a huge
  // quotient within long long.
  if (!(count < MAX_PROFILE_ROWS + 1.0)) {
    return qwl::reject_model(f_in, 0, "at most " + std::to_string(MAX_PROFILE_ROWS) + " output depths",
                             std::to_string(static_cast<long long>(std::min(count, 1e18))));
  }
  nd4tt = count > 0.0 ? static_cast<int>(count) : 0;
  qwl::write_free(qwl::CONSOLE, {"depth_model(ndepths_model), depth_max4tt, ddepth4tt, nd4tt = "});
  qwl::write_free(qwl::CONSOLE, {bottom, depth_max4tt, p.ddepth4tt, nd4tt});
  d4tt[0] = 0.0f;
  if (nd4tt >= 1) d4tt[1] = p.ddepth4tt;
  // A running sum rounded to float at each step; i times the step could differ in the last digits.
  for (int i = 2; i <= nd4tt; ++i) d4tt[i] = static_cast<float>(static_cast<double>(d4tt[i - 1]) + p.ddepth4tt);
  // Adds a row only when the regular depths stop short: steps of 10 to 20 over a bottom at 25 give
  // 10, 20, 25. With no regular depths, the surface at [0] is compared and the bottom becomes the
  // sole row.
  if (p.compute_for_bottom && d4tt[nd4tt] < bottom) {
    if (nd4tt == MAX_PROFILE_ROWS) {
      return qwl::reject_model(f_in, 0, "at most " + std::to_string(MAX_PROFILE_ROWS) + " output depths",
                               std::to_string(MAX_PROFILE_ROWS + 1) + " with the bottom row");
    }
    d4tt[++nd4tt] = bottom;
  }
  return true;
}

ProfileSummary write_profile(int nu_tt, std::string_view f_ctl, std::string_view f_in, const ProfileControls& p,
                             const qwl::TTModel& m, const float* d4tt, int nd4tt) {
  static const Layout text_line("A");
  static const Layout vel1_line("A, 1X, F7.2");
  static const Layout xtrap_line("A, 1X, ES12.5, 1X, ES12.5, 1X, ES12.5");
  static const Layout name_line("2X, A");
  static const Layout count_line("2X, I4, 1X, ES12.5, 1X, ES12.5, 1X, ES12.5, 1X, ES12.5");
  static const Layout head_line("12X, A, 7X, A, 9X, A, 7X, A, 1X, A, 3X, A, 9X, A, 4X, A, 10X, A");
  static const Layout row_line("9(1X, ES12.5)");

  const int n = m.ndepths_model;
  const float bottom = m.depth_model[n];
  write_rec(nu_tt, text_line, {"! f_ctl = " + std::string(f_ctl)});
  if (p.vel1 == 0.0f) {
    write_rec(nu_tt, text_line, {"! vel1 = 0, so vel of first layer from input"});
  } else {
    write_rec(nu_tt, vel1_line, {"! vel of first layer specified to be ", p.vel1});
  }
  qwl::write_free(qwl::CONSOLE, {"! f_in = ", f_in});
  write_rec(nu_tt, text_line, {"! f_in = " + std::string(f_in)});
  qwl::write_free(qwl::CONSOLE, {" vel1, vel_model(1), vref = ", p.vel1, m.vel_model[1], p.vref});

  ProfileSummary s;
  const float d30 = p.mps ? 30.0f : 0.03f;
  // A model ending at 20 m has 10 m still to cover at vref. With 300 m/s above and vref 600, tt30
  // = 20/300 + 10/600 = 0.08333 s and v30 = 360 m/s.
  s.d_xtrap_to_30m = bottom >= d30 ? 0.0f : static_cast<float>(static_cast<double>(d30) - bottom);
  s.tt30 = qwl::tt_for_piecewise_continuous_model(d30, m.depth_model, m.vel_model, m.tt_model, n, p.vref);
  s.v30 = static_cast<float>(static_cast<double>(d30) / s.tt30);
  write_rec(nu_tt, xtrap_line, {"! d_xtrap_to_30m, tt30, v30 = ", s.d_xtrap_to_30m, s.tt30, s.v30});
  write_rec(nu_tt, name_line, {f_in});
  write_rec(nu_tt, text_line, {"! nd4tt, dmax, d_xtrap_to_30m, v30, vref:"});
  write_rec(nu_tt, count_line, {nd4tt, bottom, s.d_xtrap_to_30m, s.v30, p.vref});
  write_rec(nu_tt, head_line,
            {"d", "vlayer", "tt2d", "vavg2d", "slayer(ms/m)", "savg(ms/m)", "fqtr", "sqrt_vavg", "amp"});

  float tt_above = 0.0f, d_above = 0.0f;  // tt(0) and d4tt(0): the surface
  for (int i = 1; i <= nd4tt; ++i) {
    const float d = d4tt[i];
    const float tt = qwl::tt_for_piecewise_continuous_model(d, m.depth_model, m.vel_model, m.tt_model, n, p.vref);
    // The mean velocity between this output depth and the one before, not a model value: (20 -
    // 10)/(0.075 - 0.05) = 400. A step that spans a velocity change shows a blend of the two.
    const float vlayer = static_cast<float>((static_cast<double>(d) - d_above) / (static_cast<double>(tt) - tt_above));
    const float slayer = static_cast<float>(1000.0 / vlayer);
    const float vavg = static_cast<float>(static_cast<double>(d) / tt);
    const float savg = static_cast<float>(1000.0 / vavg);
    // The frequency whose quarter wavelength equals the depth at the average velocity: tt = 0.05 s
    // gives 5 Hz.
    const float fqtr = static_cast<float>(1.0 / (4.0 * tt));
    const float sqrt_vavg = static_cast<float>(std::sqrt(static_cast<double>(vavg)));
    const float ratio = static_cast<float>(static_cast<double>(p.vref) / vavg);
    const float amp = static_cast<float>(std::sqrt(static_cast<double>(ratio)));
    write_rec(nu_tt, row_line, {d, vlayer, tt, vavg, slayer, savg, fqtr, sqrt_vavg, amp});
    tt_above = tt;
    d_above = d;
  }
  // The class thresholds are in m/s.
  const float v30_mps = p.mps ? s.v30 : static_cast<float>(1000.0 * s.v30);
  qwl::nhrpclss(v30_mps, s.type);
  return s;
}

void write_summary_row(int nu_sum, std::string_view f_in, const qwl::TTModel& m, const ProfileSummary& s) {
  static const Layout row("1X, A12, 1X, ES12.5, 1X, ES12.5, 1X, ES12.5, 1X, ES12.5, 5X, A1");
  const char type[2] = {s.type, '\0'};
  // A12 keeps the first twelve characters of a longer model name, so names alike that far look the
  // same in the summary.
  write_rec(nu_sum, row, {f_in, m.depth_model[m.ndepths_model], m.thk_max, s.d_xtrap_to_30m, s.v30, type});
}

}  // namespace tzprof
