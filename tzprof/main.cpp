// tzprof: travel time, average velocity, slowness, quarter-wavelength
// frequency and amplification against depth for each velocity model of the
// control file's list, with v30 and the site class in a summary file.
#include <string>

#include "profile_file.h"
#include "qwlcalc_util_subs.h"

namespace {

using namespace qwl;

qwl::TTModel model;          // the travel-time model of the current file
float d4tt[MLAYR + 1];       // output depths, [0] the surface

int run(ControlFile& ctl) {
  ctl.check_date();
  TTRunFiles files;
  open_run_files(ctl, files);
  const int nu_debug = files.nu_debug;

  TTModelControls mc;
  mc.listing = LayerListing::tzprof;
  tzprof::ProfileControls pc;
  pc.mps = read_model_entries(ctl, nu_debug, mc);
  pc.vel1 = mc.vel1;
  // Values no profile could be made with are refused.
  ctl.numbers({&pc.vref});
  if (!(pc.vref > 0.0f)) ctl.refuse("a reference velocity vref greater than 0", std::to_string(pc.vref));
  pc.extend_depth = ctl.yes_no();
  ctl.numbers({&pc.ddepth4tt, &pc.depth_max4tt_in});
  if (!(pc.ddepth4tt > 0.0f)) ctl.refuse("a depth step ddepth4tt greater than 0", std::to_string(pc.ddepth4tt));
  pc.compute_for_bottom = ctl.yes_no();
  Text ext(60);
  ctl.ext(ext);
  ctl.comments();

  Text f_in(200), f_tt(200);
  static const Layout name_trace("A");
  while (ctl.next_list_line(f_in)) {
    const std::string_view name = f_in.content();
    write_rec(nu_debug, name_trace, {" f_in = " + std::string(name)});
    if (!ctl.listed_file_ok(name)) continue;
    join_text(f_tt, {name, ext.content()});
    const std::string_view tt_name = f_tt.content();
    if (!ctl.output_ok(name, tt_name)) continue;
    if (!read_tt_model(name, mc, ctl.comment_block(), nu_debug, model)) continue;
    int nd4tt = 0;
    if (!tzprof::form_output_depths(model.depth_model[model.ndepths_model], pc, name, d4tt, nd4tt)) continue;
    Unit nu_tt = open_output(tt_name);
    const tzprof::ProfileSummary s =
        tzprof::write_profile(nu_tt, ctl.name().content(), name, pc, model, d4tt, nd4tt);
    nu_tt.close();
    tzprof::write_summary_row(files.nu_sum, name, model, s);
  }
  files.nu_sum.close();
  ctl.close();
  return 0;
}

}  // namespace

int main() { return qwl::run_main(qwl::Program::tzprof, run); }
