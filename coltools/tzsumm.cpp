// tzsumm: one summary row per travel-time profile file.
//
// Each row holds the model file name (line 5), the values of line 7 (row
// count, model bottom, extrapolation depth to 30 m, v30, reference velocity),
// the quarter-wavelength frequency of the last row and its reciprocal.  A file
// without rows, or whose last row has a frequency of 0, has no reciprocal: it
// is reported and skipped, and gets no row.
#include <string>

#include "profile_head.h"
#include "qwlcalc_util_subs.h"

using namespace qwl;

namespace {

int run(ControlFile& ctl) {
  static const Layout head_line("1X, 55X, A, 3X, A, 3X, A, 1X, A, 4X, A, 3X, A, 4X, A, 4X, A");
  static const Layout row_line("1X, A60, 1X, I4, 1X, F6.1, 4X, F4.1, 1X, F6.1, 1X, F6.1, 1X, F7.3, 1X, F7.3");
  Text f_out(120);
  ctl.output(f_out);
  Unit nu_out = open_output(f_out.content());
  write_rec(nu_out, head_line, {"f_mdl", "nd", "dmax", "d_xtrap", "v30", "vref", "fqtr", "Tqtr"});

  ctl.comments();
  Text f_vtt(120);
  coltools::ProfileHead ph;
  while (ctl.next_file(f_vtt)) {
    const std::string name(f_vtt.content());
    Unit nu_vtt = open_input(name);
    coltools::read_profile_head(nu_vtt, ph);
    float work[8] = {};
    for (int i = 1; i <= ph.nd_out; ++i) {
      read_free(nu_vtt, {&work[1], &work[2], &work[3], &work[4], &work[5], &work[6], &work[7]});
    }
    const long last_line = source(nu_vtt).line_number();
    nu_vtt.close();
    const float fqtr = work[7];
    if (ph.nd_out <= 0) {
      ctl.report_skip(name, 7, "a row count of at least 1", std::to_string(ph.nd_out));
      continue;
    }
    if (fqtr == 0.0f) {
      ctl.report_skip(name, last_line, "a quarter-wavelength frequency fqtr other than 0 in the last row", "0");
      continue;
    }
    const float tqtr = static_cast<float>(1.0 / static_cast<double>(fqtr));
    write_rec(nu_out, row_line,
              {ph.f_mdl.content(), ph.nd_out, ph.dmax, ph.d_xtrap, ph.v30, ph.vref, fqtr, tqtr});
  }
  ctl.close();
  nu_out.close();
  return 0;
}

}  // namespace

int main() { return run_main(Program::tzsumm, run); }
