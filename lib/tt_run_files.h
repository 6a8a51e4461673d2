// The files of a whole tzprof or slabfit run: the model summary file named by
// entry 2 of the control file, and the trace file "debug.out".
#pragma once

#include <string>

#include "control.h"
#include "text.h"

namespace qwl {

// The header line of the model summary file that tzprof fills and slabfit
// also starts.
void write_model_summary_header(int nu_sum);

// Entry 2 of tzprof and slabfit and the files of the whole run: the summary
// file named by the entry (`f_sum`, its declared length 100), opened and
// headed at once, and "debug.out" in the working directory.
void open_run_files(ControlFile& ctl, Text& f_sum, int& nu_sum, int& nu_debug);

}  // namespace qwl
