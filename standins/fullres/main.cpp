// fullres (stand-in): a small program of this suite that takes the place of
// the outside single-model full-resonance program, so that the chain
// qwlrun -> fullresprep -> fullres -> greentrace runs on this machine.
//
// Input: the fullres control file that fullresprep writes.  Lines whose first
// character is "!" are passed over; the other lines are data lines, read in
// this order:
//   1. the version date, which must be "09/09/11";
//   2. the stem of the output names (the whole line, trimmed);
//   3. nfreq, fhigh (free format);
//   4. zdepth (free format);
//   5. one line per layer above the half-space holding six values: index,
//      thickness, Vs, density, 1/Q, depth to bottom (the index and the depth
//      are not used; a 1/Q above 1 is taken as Q and inverted);
//   6. the first data line with fewer than six values: the half-space Vs and
//      density;
//   7. nlay_src, theta (degrees).
// The response is FullresAmpComputations at nfreq frequencies evenly spaced
// from 0 to fhigh (frequency i is (i - 1) fhigh / (nfreq - 1); one frequency
// is 0 alone), at zdepth, with nlay_src as the layer that acts as the
// half-space and theta as the angle of incidence.  The layer tops are the
// running sums of the thicknesses (the top of layer 1 at 0).
//
// Console: the prompt " Enter name of fullres control file (cr=fullres.ctl): "
// on its own line (an empty answer takes "fullres.ctl"), then one line per
// file written.
//
// Outputs, both created or replaced:
//  <stem>.fullres_complex_spectra.out, the layout that greentrace reads:
//    lines 1 to 5    titles, the control file, the stem, zdepth, theta;
//    line 6          " nfreq = ", I6
//    line 7          " fhigh = ", ES16.8 (nine digits, so the value reads back exactly)
//    lines 8 to 11   frequency step, nlay_src, half-space Vs and density, a title;
//    line 12         " nlayers = ", I6: the layers above the half-space actually used
//                    (fewer than in the control file when nlay_src moves the half-space up);
//    nlayers + 10 lines: 2 titles, one row per layer (index, thickness, Vs,
//                    density, 1/Q, depth to top), 3 lines for the half-space,
//                    5 lines of description and column titles;
//    nfreq rows      1X, I6, 3(1X, ES16.8): index, real part, imaginary part,
//                    frequency (Hz).
//  <stem>.fullres_amps4plot.out: one title line, then one row per frequency
//    1X, ES16.8, 1X, ES16.8: frequency (Hz) and amplitude |H|.
// Limits: at most MLAYR layers and 50000 frequencies (nfreq at least 1); a
// layer stack without a layer above the half-space is refused by the
// response routine with an input error.
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "qwlcalc_util_subs.h"

namespace {

using namespace qwl;

constexpr int MXFREQ = 50000;

// The next data line (not beginning with "!"), trimmed; false at the end.
bool next_data_line(int nu, std::string& line, long& lineno) {
  while (read_line(nu, line)) {
    lineno = source(nu).line_number();
    if (!line.empty() && line[0] == '!') continue;
    if (len_trim(line) == 0) continue;
    int nc = 0;
    trim_c(line, nc);
    line.resize(static_cast<size_t>(nc));
    return true;
  }
  return false;
}

void need_data_line(int nu, const std::string& f_ctl, std::string& line, long& lineno, const char* what) {
  if (!next_data_line(nu, line, lineno)) {
    input_error(f_ctl, source(nu).line_number() + 1, what, "the end of the file");
  }
}

int body() {
  static const Layout kCountLine("A, I6");
  static const Layout kRealLine("A, ES16.8");
  static const Layout kLayerRow("1X, I6, 5(1X, ES16.8)");
  static const Layout kSpectrumRow("1X, I6, 3(1X, ES16.8)");
  static const Layout kAmpRow("1X, ES16.8, 1X, ES16.8");

  write_line(CONSOLE, " Enter name of fullres control file (cr=fullres.ctl): ");
  Text f_ctl(300);
  if (!read_text_line(CONSOLE, f_ctl, true)) {
    input_error("console input", 1, "the name of the fullres control file", "the end of the input");
  }
  std::string ctl_name(f_ctl.content());
  if (ctl_name.empty()) ctl_name = "fullres.ctl";
  know_input(ctl_name, 0, "the control file");
  Unit nu_ctl = open_input(ctl_name);

  std::string line;
  long lineno = 0;
  need_data_line(nu_ctl, ctl_name, line, lineno, "the version date 09/09/11");
  if (line != "09/09/11") input_error(ctl_name, lineno, "the version date 09/09/11", "\"" + line + "\"");
  need_data_line(nu_ctl, ctl_name, line, lineno, "the stem of the output names");
  const std::string stem = line;
  const long stem_line = lineno;

  int nfreq = 0;
  float fhigh = 0.0f, zdepth = 0.0f;
  need_data_line(nu_ctl, ctl_name, line, lineno, "nfreq and fhigh");
  read_free_text(line, {&nfreq, &fhigh}, Branch::none, ctl_name, lineno);
  if (nfreq < 1 || nfreq > MXFREQ) {
    input_error(ctl_name, lineno, "a number of frequencies from 1 to " + std::to_string(MXFREQ),
                std::to_string(nfreq));
  }
  need_data_line(nu_ctl, ctl_name, line, lineno, "zdepth");
  read_free_text(line, {&zdepth}, Branch::none, ctl_name, lineno);

  std::vector<float> z(MLAYR + 1, 0.0f), h(MLAYR + 1, 0.0f), vs(MLAYR + 1, 0.0f), rho(MLAYR + 1, 0.0f),
      qis(MLAYR + 1, 0.0f);
  int nlay = 0;
  float betan = 0.0f, rhon = 0.0f;
  for (;;) {
    need_data_line(nu_ctl, ctl_name, line, lineno, "a layer row or the half-space line");
    float index = 0.0f;  // read as a real, so that the half-space line is told by its count alone
    float thick = 0.0f, vel = 0.0f, dens = 0.0f, qi = 0.0f, d2bot = 0.0f;
    const ReadStatus st =
        read_free_text(line, {&index, &thick, &vel, &dens, &qi, &d2bot}, Branch::on_status, ctl_name, lineno);
    if (st == ReadStatus::bad_value) {
      input_error(ctl_name, lineno, "six numbers of a layer row", "\"" + line + "\"");
    }
    if (st == ReadStatus::end_of_file) {
      read_free_text(line, {&betan, &rhon}, Branch::none, ctl_name, lineno);
      break;
    }
    if (nlay + 1 >= MLAYR) {
      input_error(ctl_name, lineno, "at most " + std::to_string(MLAYR - 1) + " layers", "more");
    }
    ++nlay;
    h[nlay] = thick;
    vs[nlay] = vel;
    rho[nlay] = dens;
    qis[nlay] = qi > 1.0f ? static_cast<float>(1.0 / qi) : qi;
    z[nlay] = nlay == 1 ? 0.0f : z[nlay - 1] + h[nlay - 1];
  }
  int nlay_src = 0;
  float theta = 0.0f;
  need_data_line(nu_ctl, ctl_name, line, lineno, "nlay_src and theta");
  read_free_text(line, {&nlay_src, &theta}, Branch::none, ctl_name, lineno);
  nu_ctl.close();

  std::vector<float> freq(MXFREQ + 1, 0.0f);
  for (int i = 1; i <= nfreq; ++i) {
    freq[i] = nfreq > 1 ? static_cast<float>(static_cast<double>(i - 1) * fhigh / (nfreq - 1)) : 0.0f;
  }
  std::vector<std::complex<float>> amp(MXFREQ + 1);
  const float theta_deg = theta;
  in_context(ctl_name, 0, [&] {
    FullresAmpComputations(z.data(), h.data(), vs.data(), rho.data(), qis.data(), nlay, nlay_src, betan, rhon, theta,
                           zdepth, freq.data(), nfreq, amp.data(), MLAYR, MXFREQ);
  });

  // The output names come from the stem: a name of an input is refused there.
  const std::string f_spec = stem + ".fullres_complex_spectra.out";
  Unit nu = in_context(ctl_name, stem_line, [&] { return open_output(f_spec); });
  write_line(nu, " Complex spectrum from the fullres stand-in of this suite");
  write_line(nu, " Control file: " + ctl_name);
  write_line(nu, " Stem: " + stem);
  write_rec(nu, kRealLine, {" Depth of the response, zdepth = ", zdepth});
  write_rec(nu, kRealLine, {" Angle of incidence in the halfspace (degrees) = ", theta_deg});
  write_rec(nu, kCountLine, {" nfreq = ", nfreq});
  write_rec(nu, kRealLine, {" fhigh = ", fhigh});
  write_rec(nu, kRealLine, {" Frequency step (Hz) = ", nfreq > 1 ? fhigh / (nfreq - 1) : 0.0f});
  write_rec(nu, kCountLine, {" nlay_src = ", nlay_src});
  write_rec(nu, Layout("A, ES16.8, 1X, ES16.8"), {" Halfspace Vs, density = ", betan, rhon});
  write_line(nu, " Model used (layers above the halfspace):");
  write_rec(nu, kCountLine, {" nlayers = ", nlay});
  write_line(nu, " Layers:");
  write_line(nu, "  layer        thickness               Vs          density              1/Q        depth2top");
  for (int i = 1; i <= nlay; ++i) write_rec(nu, kLayerRow, {i, h[i], vs[i], rho[i], qis[i], z[i]});
  write_line(nu, " Halfspace:");
  write_line(nu, "               Vs          density");
  write_rec(nu, Layout("1X, ES16.8, 1X, ES16.8"), {betan, rhon});
  write_line(nu, " Response: displacement at zdepth divided by twice the amplitude of the wave");
  write_line(nu, " incident from the halfspace, at nfreq frequencies evenly spaced from 0 to fhigh.");
  write_line(nu, " Columns: index, real part, imaginary part, frequency (Hz)");
  write_line(nu, "");
  write_line(nu, "  index          real(H)          imag(H)          freq(Hz)");
  for (int i = 1; i <= nfreq; ++i) write_rec(nu, kSpectrumRow, {i, amp[i].real(), amp[i].imag(), freq[i]});
  nu.close();
  write_line(CONSOLE, " Wrote " + f_spec);

  const std::string f_amps = stem + ".fullres_amps4plot.out";
  nu = in_context(ctl_name, stem_line, [&] { return open_output(f_amps); });
  write_line(nu, "         freq(Hz)              amp");
  for (int i = 1; i <= nfreq; ++i) write_rec(nu, kAmpRow, {freq[i], std::abs(amp[i])});
  nu.close();
  write_line(CONSOLE, " Wrote " + f_amps);
  return 0;
}

}  // namespace

int main() { return qwl::run_main(body); }
