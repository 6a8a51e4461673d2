// tzprof's outputs for one model: the output depths, the travel-time profile
// file (eight header lines, then one row per output depth), v30 and the site
// class, and the model summary file (a header line, one row per model).
#pragma once

#include <string_view>

#include "capacities.h"
#include "model_traveltime.h"

namespace tzprof {

// The control values that shape a profile.
struct ProfileControls {
  float vel1 = 0.0f;             // only echoed in line 2
  float vref = 0.0f;             // velocity below the model bottom, numerator of amp
  bool extend_depth = false;     // output depths may reach below the bottom
  float ddepth4tt = 0.0f, depth_max4tt_in = 0.0f;
  bool compute_for_bottom = false;  // the bottom is added as a last output depth
  bool mps = true;               // units: metres and m/s (else kilometres and km/s)
};

// Most rows of a profile file: line 7 holds the count in four columns.
inline constexpr int MAX_PROFILE_ROWS = 9999;

// Output depths d4tt[1..nd4tt] down to the greatest depth asked for, with the
// bottom row when asked; writes the two console lines about the count.
// Returns false (after a console message) when the profile would hold more
// than MAX_PROFILE_ROWS rows.
bool form_output_depths(float bottom, const ProfileControls& p, std::string_view f_in, float* d4tt, int& nd4tt);

// Results of one profile that go to the summary row.
struct ProfileSummary {
  float d_xtrap_to_30m = 0.0f, tt30 = 0.0f, v30 = 0.0f;
  char type = ' ';
};

// Writes the whole profile file on the open unit `nu_tt` (and the two console
// lines of its header) and returns v30, d_xtrap_to_30m and the class.
ProfileSummary write_profile(int nu_tt, std::string_view f_ctl, std::string_view f_in, const ProfileControls& p,
                             const qwl::TTModel& m, const float* d4tt, int nd4tt);

void write_summary_row(int nu_sum, std::string_view f_in, const qwl::TTModel& m, const ProfileSummary& s);

}  // namespace tzprof
