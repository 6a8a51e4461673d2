#include "fr_control.h"

#include <cmath>
#include <cstdlib>

#include "capacities.h"
#include "errors.h"
#include "freeformat.h"
#include "numeric.h"
#include "text.h"
#include "units.h"

namespace fullresrun {

namespace {


long current_line(const qwl::ControlFile& ctl) { return qwl::source(ctl.unit()).line_number(); }


// The response grid must be one that the grid routine can build within the
// capacity; a count of 0 or less builds nothing.
void check_response_grid(const qwl::ControlFile& ctl, long line, const RunValues& r, bool log_spaced) {
  const std::string where(qwl::content(ctl.name(), ctl.name_length()));
  if (r.nfreq_in > qwl::MNFREQS) {
    qwl::input_error(where, line, "at most " + std::to_string(qwl::MNFREQS) + " response frequencies",
                     std::to_string(r.nfreq_in));
  }
  if (log_spaced && r.nfreq_in >= 2 && !(r.freqlow > 0.0f && r.freqhigh > 0.0f)) {
    qwl::input_error(where, line, "response frequency bounds above 0 for geometric spacing",
                     "freqlow = " + qwl::value_text(r.freqlow) + ", freqhigh = " + qwl::value_text(r.freqhigh));
  }
}

// The model grid likewise; a negative count puts the model's own bottom
// frequency in place of freqlow4model, and a count of 0 uses no grid.
void check_model_grid(const qwl::ControlFile& ctl, long line, const RunValues& r, bool log_spaced) {
  if (std::abs(static_cast<long>(r.nfreq4model)) > qwl::MNFREQS) {
    qwl::input_error(std::string(qwl::content(ctl.name(), ctl.name_length())), line,
                     "at most " + std::to_string(qwl::MNFREQS) + " model frequencies",
                     std::to_string(r.nfreq4model));
  }
  const bool low_used = r.nfreq4model >= 2, high_used = low_used || r.nfreq4model <= -2;
  if (log_spaced && ((low_used && !(r.freqlow4model > 0.0f)) || (high_used && !(r.freqhigh4model > 0.0f)))) {
    qwl::input_error(std::string(qwl::content(ctl.name(), ctl.name_length())), line,
                     "model frequency bounds above 0 for geometric spacing",
                     "freqlow4model = " + qwl::value_text(r.freqlow4model) + ", freqhigh4model = " + qwl::value_text(r.freqhigh4model));
  }
}

}  // namespace

void read_control(qwl::ControlFile& ctl, Control& c, int& nu_sum, EtaTable& table, std::vector<float>& freq) {
  RunValues& r = c.run;
  qwl::ModelColumnSettings& s = c.columns;
  const std::string where(qwl::content(ctl.name(), ctl.name_length()));

  ctl.check_date();                                       // 1
  ctl.text(c.f_sum, c.nc_f_sum);                          // 2
  qwl::get_lun(nu_sum);
  qwl::open_write(nu_sum, qwl::content(c.f_sum, c.nc_f_sum));
  c.writeFileWithModel = ctl.yes_no();                    // 3
  c.writeSRIamps = ctl.yes_no();                          // 4
  ctl.text(c.f4eta, c.nc_f4eta);                          // 5
  if (c.writeSRIamps) read_eta_table(qwl::content(c.f4eta, c.nc_f4eta), table);
  c.susp_log = ctl.yes_no();                              // 6
  ctl.numbers({&c.vel1});                                 // 7
  ctl.keyword(s.type_of_depth, s.nc_type_of_depth);       // 8
  ctl.numbers({&s.nskip});                                // 9
  s.dens_from_model = ctl.yes_no();                       // 10
  ctl.numbers({&s.dens_default});                         // 11
  s.q_from_model = ctl.yes_no();                          // 12
  ctl.numbers({&c.akappa_fixed});                         // 13
  ctl.numbers({&s.ncol, &s.icol_dh, &s.icol_vel, &s.icol_dens, &s.icol_q});  // 14
  if (!qwl::model_columns_ok(s)) qwl::stop_run();
  int nc_units = 0;
  ctl.keyword(s.units_c, nc_units);                       // 15
  if (!qwl::units_ok(s.units_c)) qwl::stop_run();
  ctl.numbers({&r.freqlow4model, &r.freqhigh4model, &r.nfreq4model});  // 16
  const long line16 = current_line(ctl);
  c.log_spaced_freqs4model = ctl.yes_no();                // 17
  check_model_grid(ctl, line16, r, c.log_spaced_freqs4model);
  ctl.numbers({&r.freqlow, &r.freqhigh, &r.nfreq_in});    // 18
  const long line18 = current_line(ctl);
  c.log_spaced_freqs = ctl.yes_no();                      // 19
  check_response_grid(ctl, line18, r, c.log_spaced_freqs);
  freq.assign(qwl::MNFREQS + 1, 0.0f);
  qwl::fill_freq_array(freq.data(), r.nfreq_in, r.freqlow, r.freqhigh, c.log_spaced_freqs);
  ctl.numbers({&c.vel_ref, &c.dens_ref_in});              // 20
  if (!(c.vel_ref > 0.0f)) {
    qwl::input_error(where, current_line(ctl), "a half-space velocity vel_ref above 0", qwl::value_text(c.vel_ref));
  }
  ctl.numbers({&c.aoi_src});                              // 21
  const float pi = static_cast<float>(4.0 * std::atan(1.0));
  const float d2r = static_cast<float>(static_cast<double>(pi) / 180.0);
  c.p = static_cast<float>(std::sin(static_cast<double>(d2r) * c.aoi_src) / c.vel_ref);
  ctl.numbers({&r.zdepth});                               // 22
  if (!(r.zdepth >= 0.0f)) {
    qwl::input_error(where, current_line(ctl), "a receiver depth zdepth of 0 or more (0 = free surface)",
                     qwl::value_text(r.zdepth));
  }
  ctl.numbers({&r.nlay_src});                             // 23
  if (r.nlay_src < 2) {
    qwl::input_error(where, current_line(ctl),
                     "nlay_src of 2 or more (the number of the layer that acts as the half-space, "
                     "with at least one layer above it)",
                     std::to_string(r.nlay_src));
  }
  ctl.text(c.ext, c.nc_ext);                              // 24
  ctl.comments();
  r.dens_from_model = s.dens_from_model;
  r.q_from_model = s.q_from_model;
}

}  // namespace fullresrun
