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

// The output names must keep their suffixes whole within their 120 characters.
bool names_fit(const Control& c, std::string_view f_mdl) {
  size_t longest = std::string_view(SUFFIX_AMPS).size();
  if (c.writeFileWithModel) longest = std::string_view(SUFFIX_MDL).size();
  else if (c.writeSRIamps) longest = std::string_view(SUFFIX_SRI).size();
  if (f_mdl.size() + static_cast<size_t>(c.nc_ext) + longest <= 120) return true;
  write_line(CONSOLE, " ******* The output names of model file " + std::string(f_mdl) +
                          " would be longer than 120 characters; shorten its name or ext *******");
  write_line(CONSOLE, " Skipping to next file");
  return false;
}

void open_output(std::string& name, int& nc, int& lun, std::string_view f_mdl, const Control& c,
                 const char* suffix) {
  name = blank_text(120);
  join_text(name, nc, {f_mdl, content(c.ext, c.nc_ext), suffix});
  get_lun(lun);
  open_write(lun, content(name, nc));
}

void close_outputs(const int* luns) {
  for (int k = 0; k < 3; ++k) {
    if (luns[k] >= 0) close_unit(luns[k]);
  }
}

// One listed model: output files opened, model read, layers built, response
// computed, files written and closed.
void process_model(ControlFile& ctl, Control& c, Work& w, std::string_view f_mdl, int nu_sum) {
  if (!names_fit(c, f_mdl)) return;
  std::string f_cabsAmps, f_MdlAmps, f_SriAmps;
  int nc_cabsAmps = 0, nc_MdlAmps = 0, nc_SriAmps = 0;
  int lun[3] = {-1, -1, -1};  // FrAmps, FrModelAndAmps, SriAmps
  open_output(f_cabsAmps, nc_cabsAmps, lun[0], f_mdl, c, SUFFIX_AMPS);
  if (c.writeFileWithModel) open_output(f_MdlAmps, nc_MdlAmps, lun[1], f_mdl, c, SUFFIX_MDL);
  if (c.writeSRIamps) open_output(f_SriAmps, nc_SriAmps, lun[2], f_mdl, c, SUFFIX_SRI);
  write_line(CONSOLE, " Processing velocity model file: " + std::string(f_mdl));

  // Every model starts from the half-space values of the control file.
  fullresrun::ModelValues m;
  m.f_mdl = f_mdl;
  m.aoi_src = c.aoi_src;
  m.vel_ref = c.vel_ref;
  m.dens_ref_in = c.dens_ref_in;
  c.columns.vel_ref = c.vel_ref;
  c.columns.dens_ref_in = c.dens_ref_in;

  read_model_rows(f_mdl, c.columns, ctl.comment_block(), w.rows);
  const char constant_vel = w.rows.nentries >= 1 ? decide_model_kind(f_mdl, w.rows) : 'N';
  const int npoints = w.rows.nentries >= 1 ? model_point_count(w.rows, constant_vel) : 0;
  if (!model_size_ok(f_mdl, npoints)) {
    close_outputs(lun);
    return;
  }
  int ndepths = 0, nlayers = 0;
  if (build_model_points(c.columns, w.rows, constant_vel, w.model, ndepths, nlayers, m.dens_ref) ==
      ModelBuild::bad_type_of_depth) {
    close_unit(lun[0]);
    close_unit(nu_sum);
    stop_run();
  }
  w.model.ndepthsOriginalModel = ndepths;
  fullresrun::RunValues& r = c.run;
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

  m.layers = &w.layers;
  m.freq = w.freq.data();
  m.CmplxAmp = w.CmplxAmp.data();
  fullresrun::write_FrAmps(lun[0], content(f_cabsAmps, nc_cabsAmps), r, m);
  close_unit(lun[0]);
  if (c.writeFileWithModel) {
    fullresrun::write_FrModelAndAmps(lun[1], content(f_MdlAmps, nc_MdlAmps), r, m);
    close_unit(lun[1]);
  }
  if (c.writeSRIamps) {
    fullresrun::write_SriAmps(lun[2], content(f_SriAmps, nc_SriAmps), r, m, w.eta);
    close_unit(lun[2]);
  }
  write_line(CONSOLE, " FINISHED --- Loop back for another model");
  write_free(CONSOLE, {});
}

int body() {
  Work w;
  Control c;
  // The stamp of the run, shown on every output file, before anything else.
  fullresrun::take_stamp(c.run.date_c, c.run.time_c);
  ControlFile ctl(Program::fullresrun);
  ctl.open();
  int nu_sum = -1;
  fullresrun::read_control(ctl, c, nu_sum, w.eta, w.freq);
  std::string f_mdl = blank_text(120);
  int nc_f_mdl = 0;
  while (ctl.next_file(f_mdl, nc_f_mdl)) process_model(ctl, c, w, content(f_mdl, nc_f_mdl), nu_sum);
  close_unit(nu_sum);
  ctl.close();
  write_line(CONSOLE, " FINISHED PROCESSING ALL FILES");
  return 0;
}

}  // namespace

int main() { return qwl::run_main(body); }
