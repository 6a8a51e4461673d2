// fullresrun: full-resonance amplification of a batch of velocity models.
// For each listed model: the constant-velocity layers of the quarter-wavelength
// construction, the full-resonance response at depth zdepth, and the FrAmps
// file (with, on request, the FrModelAndAmps and SriAmps files).
#include <complex>
#include <string>
#include <vector>

#include "fr_control.h"
#include "fr_files.h"
#include "qwlcalc_util_subs.h"

namespace {

using namespace qwl;
using fullresrun::Control;

// The arrays of the run, overwritten by every model.
struct Work {
  ModelRows rows;
  piecewise_continuous_model model;
  constant_velocity_model layers;
  std::vector<float> z_top = std::vector<float>(MLAYR + 1, 0.0f);  // depth of the top of each layer
  std::vector<float> freq;
  std::vector<std::complex<float>> CmplxAmp = std::vector<std::complex<float>>(MNFREQS + 1);
  fullresrun::EtaTable eta;
};

const char* const SUFFIX_AMPS = ".FrAmps.out";
const char* const SUFFIX_MDL = ".FrModelAndAmps.out";
const char* const SUFFIX_SRI = ".SriAmps.out";

// The output names of one model: FrAmps, and on request FrModelAndAmps and SriAmps.
struct OutputNames {
  Text name[3] = {Text(120), Text(120), Text(120)};
  bool wanted[3] = {true, false, false};
  std::string_view operator[](int k) const { return name[k].content(); }
};

// The output names must keep their suffixes whole within their 120
// characters, and none may name an input of the run or a file it has open.
bool make_output_names(const ControlFile& ctl, const Control& c, std::string_view f_mdl, OutputNames& out) {
  const char* const suffix[3] = {SUFFIX_AMPS, SUFFIX_MDL, SUFFIX_SRI};
  out.wanted[1] = c.writeFileWithModel;
  out.wanted[2] = c.writeSRIamps;
  const int nc_ext = c.ext.nc();
  for (int k = 0; k < 3; ++k) {
    if (!out.wanted[k]) continue;
    const size_t length = f_mdl.size() + static_cast<size_t>(nc_ext) + std::string_view(suffix[k]).size();
    if (length > 120) {
      ctl.report_skip(f_mdl, 0, "output names of at most 120 characters (name, ext and " + std::string(suffix[k]) + ")",
                      std::to_string(length) + " characters");
      return false;
    }
    join_text(out.name[k], {f_mdl, c.ext.content(), suffix[k]});
    if (!ctl.output_ok(f_mdl, out[k])) return false;
  }
  return true;
}

// One listed model: model read, layers built, response computed, and only
// then the output files opened, written and closed, so that a model that
// cannot be used leaves earlier files of those names as they were.
void process_model(ControlFile& ctl, Control& c, Work& w, std::string_view f_mdl) {
  OutputNames out;
  if (!make_output_names(ctl, c, f_mdl, out)) return;
  write_line(CONSOLE, " Processing velocity model file: " + std::string(f_mdl));

  // Every model starts from the half-space values of the control file.
  fullresrun::ModelValues m;
  m.f_mdl = f_mdl;
  m.aoi_src = c.aoi_src;
  m.vel_ref = c.vel_ref;
  m.dens_ref_in = c.dens_ref_in;
  c.columns.vel_ref = c.vel_ref;
  c.columns.dens_ref_in = c.dens_ref_in;

  if (!read_model_rows(f_mdl, c.columns, ctl.comment_block(), w.rows)) return;
  const char constant_vel = w.rows.nentries >= 1 ? decide_model_kind(f_mdl, w.rows) : 'N';
  const int npoints = w.rows.nentries >= 1 ? model_point_count(w.rows, constant_vel) : 0;
  if (!model_size_ok(f_mdl, npoints)) return;
  int ndepths = 0, nlayers = 0;
  const ModelBuild built =
      build_model_points(f_mdl, c.columns, w.rows, constant_vel, w.model, ndepths, nlayers, m.dens_ref);
  if (built == ModelBuild::rejected) return;
  if (built == ModelBuild::bad_type_of_depth) stop_run();
  fullresrun::RunValues& r = c.run;
  if (!model_layers_ok(f_mdl, w.model, ndepths, r.nfreq4model)) return;
  w.model.ndepthsOriginalModel = ndepths;
  in_context(f_mdl, 0, [&] {
    construct_constant_velocity_model(w.model.ndepthsOriginalModel, w.model, m.vel_ref, m.dens_ref, m.aoi_src, c.p,
                                      c.akappa_fixed, r.freqlow4model, r.freqhigh4model, r.nfreq4model,
                                      c.log_spaced_freqs4model, w.layers);
    m.nCVLlayers = w.layers.nout;
    m.nentries = w.rows.nentries;

    // The response: the half-space density is never 0; z holds the tops of the layers.
    if (m.dens_ref_in == 0.0f) m.dens_ref_in = m.dens_ref;
    for (int k = 1; k <= m.nCVLlayers; ++k) w.z_top[k] = w.layers.d2lyrbot[k - 1];
    FullresAmpComputations(w.z_top.data(), w.layers.thick_layer.data(), w.layers.vel_layer.data(),
                           w.layers.dens_layer.data(), w.layers.qi_layer.data(), m.nCVLlayers, r.nlay_src, m.vel_ref,
                           m.dens_ref_in, m.aoi_src, r.zdepth, w.freq.data(), r.nfreq_in, w.CmplxAmp.data(), MLAYR,
                           MNFREQS);
  });

  m.layers = &w.layers;
  m.freq = w.freq.data();
  m.CmplxAmp = w.CmplxAmp.data();
  Unit nu_cabsAmps = open_output(out[0]);
  fullresrun::write_FrAmps(nu_cabsAmps, out[0], r, m);
  nu_cabsAmps.close();
  if (out.wanted[1]) {
    Unit nu_MdlAmps = open_output(out[1]);
    fullresrun::write_FrModelAndAmps(nu_MdlAmps, out[1], r, m);
    nu_MdlAmps.close();
  }
  if (out.wanted[2]) {
    Unit nu_SriAmps = open_output(out[2]);
    fullresrun::write_SriAmps(nu_SriAmps, out[2], r, m, w.eta);
    nu_SriAmps.close();
  }
  write_line(CONSOLE, " FINISHED --- Loop back for another model");
  write_free(CONSOLE, {});
}

// The stamp of the run, shown on every output file, taken before anything else.
std::string g_date_c, g_time_c;

int run(ControlFile& ctl) {
  Work w;
  Control c;
  c.run.date_c = g_date_c;
  c.run.time_c = g_time_c;
  Unit nu_sum;
  fullresrun::read_control(ctl, c, nu_sum, w.eta, w.freq);
  Text f_mdl(120);
  while (ctl.next_file(f_mdl)) process_model(ctl, c, w, f_mdl.content());
  nu_sum.close();
  ctl.close();
  write_line(CONSOLE, " FINISHED PROCESSING ALL FILES");
  return 0;
}

}  // namespace

int main() {
  fullresrun::take_stamp(g_date_c, g_time_c);
  return qwl::run_main(qwl::Program::fullresrun, run);
}
