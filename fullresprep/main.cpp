// fullresprep: turns one qwlcalc file (the result table of qwlrun) into a
// control file for the single-model full-resonance program fullres.
//
// The fullres control file is opened as soon as its name is read and grows
// while the later entries are read; the layer rows are copied one by one from
// the qwlcalc file.  A fullres control file name that names the control file
// or the qwlcalc file is refused before anything is opened for writing (the
// read-ahead of the control file, control.h), since opening it would empty
// the input before it is read.
#include <string>

#include "qwlcalc_layers.h"
#include "qwlcalc_util_subs.h"

namespace {

using namespace qwl;
using namespace fullresprep;

void write_head(int nu) {
  write_line(nu, "!Control file for fullres (data lines are free format)");
  write_line(nu, "! (note that text lines preceded by \"!\" are ignored)");
  write_line(nu, "!Revision of program involving a change in the control file on this date:");
  write_line(nu, "    09/09/11");
  write_line(nu, "!Stem name for output files (the file containing model information and complex spectra will be named");
  write_line(nu, "! <stem>.fullres_complex_spectra.out");
  write_line(nu, "! and the one containing the absolute spectral amplitudes used in plotting will be named");
  write_line(nu, "! <stem>.fullres_amps4plot.out");
}

void write_freq_comments(int nu) {
  write_line(nu, "!Number of frequencies (including f = 0.0) and highest freq. (nfreq, fhigh):");
  write_line(nu, "! If nfreq and fhigh are being specified for use in creating a time series via an FFT,");
  write_line(nu, "!         nfreq = npts/2 + 1");
  write_line(nu, "!         fhigh = 1.0/(2.0*dt) (the Nyquist frequency)");
  write_line(nu, "! where npts is the number of points in the FFT (a power of 2)");
}

// What the run holds: the control values, the two files and what is taken
// from the qwlcalc file.
struct Run {
  Text f_samp{300}, f_nr_ctl{300}, stem_name{300};
  int nfreq = 0, nlay_src = 0;
  float fhigh = 0.0f, zdepth = 0.0f, theta_spcfy = 0.0f, qi_spcfy = 0.0f;
  Unit nu_nr_ctl;  // the fullres control file, opened as soon as its name is read
  // Lines 4 and 6 of the qwlcalc file.
  float velsource = 0.0f, denssource = 0.0f, theta = 0.0f;
  int ndepths = 0, nout = 0;
  float fmin4model = 0.0f;
};

// The entries, each written to the fullres control file as it is read; a
// qwlcalc file that does not exist stops the run.  The control file is
// closed after the last entry.
void read_control(ControlFile& ctl, Run& r) {
  static const Layout kStemLine("2X, A");
  static const Layout kFreqLine("1X, I5, 1X, F8.2");
  static const Layout kDepthLine("1X, F7.2");
  ctl.check_date();

  ctl.text(r.f_samp);
  const std::string samp(r.f_samp.content());
  if (!file_exists(samp)) {
    write_line(CONSOLE, " ******* FILE " + samp + "DOES NOT EXIST ******* ");
    write_line(CONSOLE, " QUITTING!!!!");
    ctl.close();
    stop_run();
  }
  ctl.input(samp);  // read once the entries are done

  ctl.output(r.f_nr_ctl);
  r.nu_nr_ctl = open_output(r.f_nr_ctl.content());
  const int nu_nr_ctl = r.nu_nr_ctl;
  write_head(nu_nr_ctl);

  ctl.text(r.stem_name);
  write_rec(nu_nr_ctl, kStemLine, {std::string(r.stem_name.content()) + "." + samp});
  write_freq_comments(nu_nr_ctl);

  ctl.numbers({&r.nfreq, &r.fhigh});
  write_rec(nu_nr_ctl, kFreqLine, {r.nfreq, r.fhigh});
  write_line(nu_nr_ctl, "!Depth at which response is computed (0.0 for free surface):");

  ctl.numbers({&r.zdepth});
  write_rec(nu_nr_ctl, kDepthLine, {r.zdepth});

  ctl.numbers({&r.nlay_src, &r.theta_spcfy});
  write_free(CONSOLE, {" nlay_src, theta_spcfy = ", r.nlay_src, r.theta_spcfy});

  ctl.numbers({&r.qi_spcfy});
  if (r.qi_spcfy >= 0.0f && r.qi_spcfy > 1.0f) r.qi_spcfy = static_cast<float>(1.0 / r.qi_spcfy);
  write_free(CONSOLE, {" qi_spcfy = ", r.qi_spcfy});
  ctl.close();
}

// The qwlcalc file: its source values and counts, then its layer rows, each
// written to the fullres control file as it is read, with its own 1/Q or
// the one of the control file and its depth to bottom.
void copy_layers(Run& r) {
  static const Layout kModelLine("A, 1X, I5, 1X, ES9.3");
  static const Layout kLayerRow("1X, I4, 5(1X, ES11.5)");
  const int nu_nr_ctl = r.nu_nr_ctl;
  Unit nu_samp = open_input(r.f_samp.content());
  read_qwlcalc_source(nu_samp, r.velsource, r.denssource, r.theta);
  write_free(CONSOLE, {" velsource, denssource, theta = ", r.velsource, r.denssource, r.theta});
  read_qwlcalc_counts(nu_samp, r.ndepths, r.nout, r.fmin4model);

  write_line(nu_nr_ctl, "!Model information:");
  write_line(nu_nr_ctl, "!  Nlayers above the actual halfspace; fmin4model:");
  write_rec(nu_nr_ctl, kModelLine, {"!", r.nout, r.fmin4model});
  write_line(nu_nr_ctl, "!For each layer- thickness, Vs, density, 1/Q, depth to bottom");
  write_line(nu_nr_ctl,
             "! (if 1/Q > 1.0, the program assumes that the value represents Q; note that damping in percent = "
             "100*0.5*1/Q):");

  float d2bot = 0.0f;
  for (int i = 1; i <= r.nout; ++i) {
    float thick = 0.0f, vel = 0.0f, dens = 0.0f, qi_samp = 0.0f, slowness = 0.0f;
    read_qwlcalc_layer(nu_samp, thick, vel, dens, qi_samp, slowness);
    const float qi_out = r.qi_spcfy >= 0.0f ? r.qi_spcfy : qi_samp;
    d2bot = d2bot + thick;
    write_rec(nu_nr_ctl, kLayerRow, {i, thick, vel, dens, qi_out, d2bot});
  }
  nu_samp.close();
}

// The half-space below the layers, and the layer and angle of the source:
// nlay_src at most one below the last layer, theta from the control file
// when it gives one above 0, else from the qwlcalc file.
void write_halfspace_and_source(Run& r) {
  static const Layout kHalfspaceTitle("A, 2X, A");
  static const Layout kHalfspaceLine("1X, F7.2, 1X, F5.2");
  static const Layout kSourceLine("1X, I5, 1X, F6.2");
  const int nu_nr_ctl = r.nu_nr_ctl;
  write_rec(nu_nr_ctl, kHalfspaceTitle, {"!", "Halfspace Vs and density (1/Q is automatically set to 0.0):"});
  write_rec(nu_nr_ctl, kHalfspaceLine, {r.velsource, r.denssource});

  if (r.nlay_src > r.nout + 1) r.nlay_src = r.nout + 1;
  if (r.theta_spcfy > 0.0f) r.theta = r.theta_spcfy;

  write_line(nu_nr_ctl, "!Layer corresponding to halfspace (can be less than actual halfspace)");
  write_line(nu_nr_ctl, "! (a large number means the source is in the halfspace) and");
  write_line(nu_nr_ctl, "! angle of incidence (< 0.0 means obtain theta from qwlcalc file):");
  write_rec(nu_nr_ctl, kSourceLine, {r.nlay_src, r.theta});
}

int run(ControlFile& ctl) {
  Run r;
  read_control(ctl, r);
  copy_layers(r);
  write_halfspace_and_source(r);
  r.nu_nr_ctl.close();
  return 0;
}

}  // namespace

int main() { return qwl::run_main(qwl::Program::fullresprep, run); }
