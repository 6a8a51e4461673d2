#include "qwlrun_control.h"

#include <cmath>

#include "constants.h"
#include "errors.h"
#include "freeformat.h"
#include "layout.h"
#include "text.h"
#include "units.h"

namespace qwlrun {

qwl::Unit open_summary(const Settings& s) {
  static const qwl::Layout header(
      "9X, \"file\", 3X, \"d2bot\", 1X, \"thk_max\", 1X, \"d_xtrap\", 4X, \"v30\", 1X, \"class\"");
  qwl::Unit nu_sum = qwl::open_output(s.f_sum.content());
  qwl::write_rec(nu_sum, header, {});
  return nu_sum;
}

using qwl::Layout;

// Values the construction cannot work with (they would fill every qwlcalc file
// with NaN while the run ends as if all went well) are refused as input errors.
void read_entries(qwl::ControlFile& ctl, Settings& s) {
  static const Layout nskip_echo("1X, \" nskip = \", 1X, I3");
  qwl::ModelColumnSettings& m = s.model;

  ctl.check_date();
  ctl.output(s.f_sum);
  s.susp_log = ctl.yes_no();
  ctl.numbers({&s.vel1});
  ctl.keyword(m.type_of_depth);
  ctl.numbers({&m.nskip});
  qwl::write_rec(qwl::CONSOLE, nskip_echo, {m.nskip});
  m.dens_from_model = ctl.yes_no();
  ctl.numbers({&m.dens_default});
  m.q_from_model = ctl.yes_no();
  ctl.numbers({&s.akappa_fixed});
  ctl.numbers({&s.placeholder});
  ctl.numbers({&m.ncol, &m.icol_dh, &m.icol_vel, &m.icol_dens, &m.icol_q});
  qwl::check_model_columns(ctl, m);

  ctl.keyword(m.units_c);
  if (!qwl::units_ok(m.units_c)) {
    // The summary file is headed before this entry is read; the run's end closes it.
    const qwl::Unit nu_sum = open_summary(s);
    ctl.close();
    qwl::stop_run();
  }
  s.mps = m.units_c.padded().compare(0, 3, "MPS") == 0;

  ctl.numbers({&m.vel_ref, &m.dens_ref_in});
  if (!(m.vel_ref > 0.0f)) ctl.refuse("a velocity vel_ref above 0", qwl::value_text(m.vel_ref));
  qwl::check_reference_density(ctl, m.vel_ref, m.dens_ref_in, m.units_c);
  ctl.numbers({&s.aoi_src});
  s.p = static_cast<float>(std::sin(static_cast<double>(qwl::d2r) * s.aoi_src) / m.vel_ref);
  ctl.numbers({&s.freqlow, &s.freqhigh, &s.nfreq_in});
  const long freqs_line = ctl.line();
  s.log_spaced_freqs = ctl.yes_no();
  static const char* const grid[3] = {"freqlow", "freqhigh", "nfreq_in"};
  qwl::check_construction_grid(ctl, freqs_line, grid, s.freqlow, s.freqhigh, s.nfreq_in, s.log_spaced_freqs);
  ctl.ext(s.ext);
}

}  // namespace qwlrun
