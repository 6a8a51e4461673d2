#include "qwlrun_control.h"

#include <cmath>
#include <cstdlib>

#include "capacities.h"
#include "errors.h"
#include "freeformat.h"
#include "layout.h"
#include "text.h"
#include "units.h"

namespace qwlrun {

void open_summary(const Settings& s, int& nu_sum) {
  static const qwl::Layout header(
      "9X, \"file\", 3X, \"d2bot\", 1X, \"thk_max\", 1X, \"d_xtrap\", 4X, \"v30\", 1X, \"class\"");
  qwl::get_lun(nu_sum);
  qwl::open_write(nu_sum, qwl::content(s.f_sum, s.nc_f_sum));
  qwl::write_rec(nu_sum, header, {});
}

namespace {

using qwl::Layout;

[[noreturn]] void refuse(qwl::ControlFile& ctl, const std::string& message) {
  qwl::write_line(qwl::CONSOLE, message);
  ctl.close();
  qwl::stop_run();
}


// A value the construction cannot work with would fill every qwlcalc file with
// NaN while the run ends as if all went well; such a control file is refused.
[[noreturn]] void bad_entry(const qwl::ControlFile& ctl, long line, const std::string& expected,
                            const std::string& found) {
  qwl::input_error(std::string(qwl::content(ctl.name(), ctl.name_length())), line, expected, found);
}

}  // namespace

void read_entries(qwl::ControlFile& ctl, Settings& s) {
  static const Layout nskip_echo("1X, \" nskip = \", 1X, I3");
  qwl::ModelColumnSettings& m = s.model;
  s.pi = static_cast<float>(4.0 * std::atan(1.0));
  s.d2r = static_cast<float>(static_cast<double>(s.pi) / 180.0);

  ctl.check_date();
  ctl.text(s.f_sum, s.nc_f_sum);
  s.susp_log = ctl.yes_no();
  ctl.numbers({&s.vel1});
  ctl.keyword(m.type_of_depth, m.nc_type_of_depth);
  ctl.numbers({&m.nskip});
  qwl::write_rec(qwl::CONSOLE, nskip_echo, {m.nskip});
  m.dens_from_model = ctl.yes_no();
  ctl.numbers({&m.dens_default});
  m.q_from_model = ctl.yes_no();
  ctl.numbers({&s.akappa_fixed});
  ctl.numbers({&s.placeholder});
  ctl.numbers({&m.ncol, &m.icol_dh, &m.icol_vel, &m.icol_dens, &m.icol_q});
  if (!qwl::model_columns_ok(m)) {
    ctl.close();
    qwl::stop_run();
  }

  int nc_units_c = 0;
  ctl.keyword(m.units_c, nc_units_c);
  if (!qwl::units_ok(m.units_c)) {
    // The summary file is headed before this entry is read.
    int nu_sum = -1;
    open_summary(s, nu_sum);
    qwl::close_unit(nu_sum);
    ctl.close();
    qwl::stop_run();
  }
  s.mps = m.units_c.compare(0, 3, "MPS") == 0;

  ctl.numbers({&m.vel_ref, &m.dens_ref_in});
  if (!(m.vel_ref > 0.0f)) {
    bad_entry(ctl, qwl::source(ctl.unit()).line_number(), "a velocity vel_ref above 0", qwl::value_text(m.vel_ref));
  }
  ctl.numbers({&s.aoi_src});
  s.p = static_cast<float>(std::sin(static_cast<double>(s.d2r) * s.aoi_src) / m.vel_ref);
  ctl.numbers({&s.freqlow, &s.freqhigh, &s.nfreq_in});
  if (std::abs(static_cast<long>(s.nfreq_in)) > qwl::MNFREQS) {
    refuse(ctl, " ERROR: nfreq_in = " + std::to_string(s.nfreq_in) + "; at most " + std::to_string(qwl::MNFREQS) +
                    " frequencies can be used; STOP!!!");
  }
  const long freqs_line = qwl::source(ctl.unit()).line_number();
  s.log_spaced_freqs = ctl.yes_no();
  // A negative count puts the model's own bottom frequency in place of freqlow.
  const bool low_used = s.nfreq_in >= 2, high_used = s.nfreq_in >= 2 || s.nfreq_in <= -2;
  if (s.log_spaced_freqs && ((low_used && !(s.freqlow > 0.0f)) || (high_used && !(s.freqhigh > 0.0f)))) {
    bad_entry(ctl, freqs_line, "frequency bounds above 0 for logarithmic spacing",
              "freqlow = " + qwl::value_text(s.freqlow) + ", freqhigh = " + qwl::value_text(s.freqhigh));
  }
  ctl.text(s.ext, s.nc_ext);
  if (s.nc_ext == 0) {
    refuse(ctl, " ERROR: ext is empty, so every qwlcalc file would overwrite its own model file; STOP!!!");
  }
}

}  // namespace qwlrun
