// tzprof: travel time, average velocity, slowness, quarter-wavelength
// frequency and amplification against depth for each velocity model of the
// control file's list, with v30 and the site class in a summary file.
#include <memory>
#include <string>

#include "profile_file.h"
#include "qwlcalc_util_subs.h"

namespace {

using namespace qwl;

// What the run holds: its files, the control values, and the model and
// output depths that each listed file overwrites.
struct Run {
  TTRunFiles files;
  TTModelControls mc;
  tzprof::ProfileControls pc;
  Text ext{60};
  TTModel model;               // the travel-time model of the current file
  float d4tt[MLAYR + 1] = {};  // output depths, [0] the surface
};

// The entries: the version date, the run files, the model entries and the
// profile controls; values no profile could be made with are refused.
void read_entries(ControlFile& ctl, Run& r) {
  ctl.check_date();
  open_run_files(ctl, r.files);
  r.mc.listing = LayerListing::tzprof;
  tzprof::ProfileControls& pc = r.pc;
  pc.mps = read_model_entries(ctl, r.files.nu_debug, r.mc);
  pc.vel1 = r.mc.vel1;
  ctl.numbers({&pc.vref});
  if (!(pc.vref > 0.0f)) ctl.refuse("a reference velocity vref greater than 0", std::to_string(pc.vref));
  pc.extend_depth = ctl.yes_no();
  ctl.numbers({&pc.ddepth4tt, &pc.depth_max4tt_in});
  if (!(pc.ddepth4tt > 0.0f)) ctl.refuse("a depth step ddepth4tt greater than 0", std::to_string(pc.ddepth4tt));
  pc.compute_for_bottom = ctl.yes_no();
  ctl.ext(r.ext);
}

// One listed model file: its profile file written and its summary row, or
// the skip report of what stands in the way.
void process_model(ControlFile& ctl, Run& r, std::string_view f_in) {
  Text f_tt(200);
  join_text(f_tt, {f_in, r.ext.content()});
  const std::string_view tt_name = f_tt.content();
  if (!ctl.output_ok(f_in, tt_name)) return;
  if (!read_tt_model(f_in, r.mc, ctl.comment_block(), r.files.nu_debug, r.model)) return;
  int nd4tt = 0;
  if (!tzprof::form_output_depths(r.model.depth_model[r.model.ndepths_model], r.pc, f_in, r.d4tt, nd4tt)) return;
  Unit nu_tt = open_output(tt_name);
  const tzprof::ProfileSummary s =
      tzprof::write_profile(nu_tt, ctl.name().content(), f_in, r.pc, r.model, r.d4tt, nd4tt);
  nu_tt.close();
  tzprof::write_summary_row(r.files.nu_sum, f_in, r.model, s);
}

int run(ControlFile& ctl) {
  auto r = std::make_unique<Run>();
  read_entries(ctl, *r);
  ctl.comments();
  static const Layout name_trace("A");
  Text f_in(200);
  while (ctl.next_list_line(f_in)) {
    write_rec(r->files.nu_debug, name_trace, {" f_in = " + std::string(f_in.content())});
    if (ctl.listed_file_ok(f_in.content())) process_model(ctl, *r, f_in.content());
  }
  r->files.nu_sum.close();
  ctl.close();
  return 0;
}

}  // namespace

int main() { return qwl::run_main(qwl::Program::tzprof, run); }
