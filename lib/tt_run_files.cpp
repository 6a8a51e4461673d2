/*
 * Opens a run's summary output and heads it before any other line can be written, then opens the
 * trace file, leaving both handles in the caller's TTRunFiles.
 */
#include "tt_run_files.h"

#include "layout.h"
#include "text.h"
#include "units.h"

namespace qwl {

void write_model_summary_header(int nu_sum) {
  static const Layout header("9X, A, 8X, A, 6X, A, 6X, A, 10X, A, 1X, A");
  write_rec(nu_sum, header, {"file", "d2b", "thk_max", "d_xtrap_to_30m", "v30", "class"});
}

void open_run_files(ControlFile& ctl, TTRunFiles& files) {
  ctl.output(files.f_sum);
  files.nu_sum = open_output(files.f_sum.content());
  write_model_summary_header(files.nu_sum);
  files.nu_debug = open_output("debug.out");
}

}  // namespace qwl
