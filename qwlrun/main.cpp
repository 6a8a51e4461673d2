// qwlrun: quarter-wavelength amplification for a batch of velocity models.
// Reads its control file, then for every listed model file reads the model,
// runs the quarter-wavelength construction and writes one qwlcalc file.
#include "qwlcalc_util_subs.h"
#include "qwlcalc_file.h"
#include "qwlrun_control.h"

#include <memory>

namespace {

using namespace qwl;
using namespace qwlrun;

// The arrays of the run, overwritten by each model.
struct RunData {
  ModelRows rows;
  piecewise_continuous_model model;
  constant_velocity_model cvm;
  QwlcalcTitles titles;
};

void process_model(ControlFile& ctl, Settings& s, RunData& d, std::string_view f_mdl, int nu_debug) {
  static const Layout processing("\" Processing model file: \", A");
  static const Layout finished("\" FINISHED --- Loop back for another model\"");
  Text f_out(120);
  join_text(f_out, {f_mdl, s.ext.content()});
  const std::string_view out_name = f_out.content();
  write_rec(CONSOLE, processing, {f_mdl});
  if (!ctl.output_ok(f_mdl, out_name)) return;

  // The model is read and checked before its qwlcalc file is opened, so that
  // a rejected model leaves an earlier file of that name as it was.
  if (!read_model_rows(f_mdl, s.model, ctl.comment_block(), d.rows)) return;
  const char constant_vel = d.rows.nentries >= 1 ? decide_model_kind(f_mdl, d.rows) : 'N';
  if (!model_size_ok(f_mdl, model_point_count(d.rows, constant_vel))) return;
  int ndepths = 0, nlayers = 0;
  float dens_ref = 0;
  const ModelBuild built =
      build_model_points(f_mdl, s.model, d.rows, constant_vel, d.model, ndepths, nlayers, dens_ref);
  if (built == ModelBuild::rejected) return;
  if (built == ModelBuild::ok && !model_layers_ok(f_mdl, d.model, ndepths, s.nfreq_in)) return;

  Unit nu_out = open_output(out_name);
  write_qwlcalc_head(nu_out, f_mdl, d.rows.nentries, s.model.dens_from_model, s.model.q_from_model);
  // The run ends here with the file as far as it is written.
  if (built == ModelBuild::bad_type_of_depth) stop_run();

  make_titles(f_mdl, s.mps, d.titles);
  in_context(f_mdl, 0, [&] {
    construct_constant_velocity_model(ndepths, d.model, s.model.vel_ref, dens_ref, s.aoi_src, s.p, s.akappa_fixed,
                                      s.freqlow, s.freqhigh, s.nfreq_in, s.log_spaced_freqs, d.cvm);
  });
  const QwlcalcValues v{s.model.vel_ref, dens_ref, s.aoi_src, s.akappa_fixed, s.model.units_c.padded(), s.mps};
  write_qwlcalc_header(nu_out, v, ndepths, d.cvm, d.titles);
  write_debug_ndx(nu_debug, row_count(ndepths, d.cvm));
  write_qwlcalc_rows(nu_out, v, d.model, ndepths, d.cvm);
  nu_out.close();
  write_rec(CONSOLE, finished, {});
  write_line(CONSOLE, "");
}

int run(ControlFile& ctl) {
  Settings s;
  read_entries(ctl, s);
  Unit nu_sum = open_summary(s);
  ctl.comments();
  Unit nu_debug = open_output("debug.out");

  auto d = std::make_unique<RunData>();
  Text f_mdl(120);
  while (ctl.next_file(f_mdl)) process_model(ctl, s, *d, f_mdl.content(), nu_debug);
  nu_sum.close();
  ctl.close();
  nu_debug.close();
  return 0;
}

}  // namespace

int main() { return qwl::run_main(qwl::Program::qwlrun, run); }
