// The files of a whole tzprof or slabfit run: the model summary file named by
// entry 2 of the control file, and the trace file "debug.out".
#pragma once

#include <string>

#include "control.h"
#include "text.h"
#include "units.h"

namespace qwl {

// The header line of the model summary file that tzprof fills and slabfit
// also starts.
void write_model_summary_header(int nu_sum);

// The files of the whole run.
struct TTRunFiles {
  Text f_sum{100};  // the model summary file named by entry 2
  Unit nu_sum;      // the model summary file, headed
  Unit nu_debug;    // "debug.out" in the working directory
};

// Entry 2 of tzprof and slabfit and the files of the whole run: the summary
// file named by the entry, opened and headed at once, and "debug.out".
void open_run_files(ControlFile& ctl, TTRunFiles& files);

}  // namespace qwl
