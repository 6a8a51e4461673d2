// qwlrun's control entries, read in file order, and the checks made on them
// before any file is opened for writing.
#pragma once

#include <string>

#include "control.h"
#include "model_columns.h"
#include "text.h"
#include "units.h"

namespace qwlrun {

struct Settings {
  qwl::Text f_sum{120};
  bool susp_log = false;
  float vel1 = 0;
  qwl::ModelColumnSettings model;  // nskip, columns, densities, 1/Q, type_of_depth, units, vel_ref, dens_ref_in
  float akappa_fixed = 0;
  float placeholder = 0;
  float aoi_src = 0;
  float p = 0;  // sin(d2r aoi_src)/vel_ref
  float freqlow = 0, freqhigh = 0;
  int nfreq_in = 0;
  bool log_spaced_freqs = false;
  qwl::Text ext{100};  // its content length nc_ext
  bool mps = true;  // units_c begins with "MPS"
};

// Entries 1 to 18 behind their comment blocks.  A wrong date or invalid
// units: the console message and the run stops.  Unusable column numbers, a
// vel_ref of 0 or less, a frequency grid the construction cannot build or an
// empty ext: an input error naming the entry.  The summary file is not opened
// here (only when the units stop the run, since it is headed before them).
void read_entries(qwl::ControlFile& ctl, Settings& s);

// Opens the summary file and writes its header line.
qwl::Unit open_summary(const Settings& s);

}  // namespace qwlrun
