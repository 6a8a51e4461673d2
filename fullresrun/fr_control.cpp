/*
 * Reads the control entries strictly in file order into Control, so the sequence of calls is
 * itself the file format and moving one shifts the entries after it. Values are checked once the
 * entries they depend on have been read, which is why some checks wait for a later flag. Along the
 * way the summary file is opened, the eta table is loaded if writeSRIamps is set, and the response
 * grid entries become the array of frequencies.
 */
#include "fr_control.h"

#include <cmath>

#include "capacities.h"
#include "constants.h"
#include "errors.h"
#include "freeformat.h"
#include "numeric.h"
#include "text.h"
#include "units.h"

namespace fullresrun {

namespace {

// The response grid must be one that the grid routine can build within the
// capacity; a count of 0 or less builds nothing.
void check_response_grid(const qwl::ControlFile& ctl, long line, const RunValues& r, bool log_spaced) {
  if (r.nfreq_in > qwl::MNFREQS) {
    ctl.refuse(line, "a frequency count nfreq_in of at most " + std::to_string(qwl::MNFREQS), std::to_string(r.nfreq_in));
  }
  // The negated comparison refuses a NaN bound too. With a count below 2 the bounds are not looked
  // at: 0 to 10 with a count of 1 passes, with a count of 5 it is refused.
  if (log_spaced && r.nfreq_in >= 2 && !(r.freqlow > 0.0f && r.freqhigh > 0.0f)) {
    ctl.refuse(line, "frequency bounds above 0 for logarithmic spacing",
               "freqlow = " + qwl::value_text(r.freqlow) + ", freqhigh = " + qwl::value_text(r.freqhigh));
  }
}

}  // namespace

void read_control(qwl::ControlFile& ctl, Control& c, qwl::Unit& nu_sum, EtaTable& table, std::vector<float>& freq) {
  RunValues& r = c.run;
  qwl::ModelColumnSettings& s = c.columns;
  ctl.check_date();                                       // 1
  ctl.output(c.f_sum);                                    // 2
  nu_sum = qwl::open_output(c.f_sum.content());
  c.writeFileWithModel = ctl.yes_no();                    // 3
  c.writeSRIamps = ctl.yes_no();                          // 4
  ctl.text(c.f4eta);                                      // 5
  const std::string_view f4eta = c.f4eta.content();
  // The && leaves the table file untouched when writeSRIamps is false; the name must still stand
  // as entry 5.
  if (c.writeSRIamps && ctl.input(f4eta)) read_eta_table(f4eta, table);
  c.susp_log = ctl.yes_no();                              // 6
  ctl.numbers({&c.vel1});                                 // 7
  ctl.keyword(s.type_of_depth);                           // 8
  ctl.numbers({&s.nskip});                                // 9
  s.dens_from_model = ctl.yes_no();                       // 10
  ctl.numbers({&s.dens_default});                         // 11
  s.q_from_model = ctl.yes_no();                          // 12
  ctl.numbers({&c.akappa_fixed});                         // 13
  ctl.numbers({&s.ncol, &s.icol_dh, &s.icol_vel, &s.icol_dens, &s.icol_q});  // 14
  qwl::check_model_columns(ctl, s);
  ctl.keyword(s.units_c);                                 // 15
  if (!qwl::units_ok(s.units_c)) qwl::stop_run();
  ctl.numbers({&r.freqlow4model, &r.freqhigh4model, &r.nfreq4model});  // 16
  // Whether a bound of 0 is allowed depends on the next entry, so the line of the bounds is kept
  // for the message.
  const long line16 = ctl.line();
  c.log_spaced_freqs4model = ctl.yes_no();                // 17
  static const char* const model_grid[3] = {"freqlow4model", "freqhigh4model", "nfreq4model"};
  qwl::check_construction_grid(ctl, line16, model_grid, r.freqlow4model, r.freqhigh4model, r.nfreq4model,
                               c.log_spaced_freqs4model);
  ctl.numbers({&r.freqlow, &r.freqhigh, &r.nfreq_in});    // 18
  const long line18 = ctl.line();
  c.log_spaced_freqs = ctl.yes_no();                      // 19
  check_response_grid(ctl, line18, r, c.log_spaced_freqs);
  // Index 0 is unused, hence the extra element. The count limit checked above keeps the fill
  // within this size.
  freq.assign(qwl::MNFREQS + 1, 0.0f);
  qwl::fill_freq_array(freq.data(), r.nfreq_in, r.freqlow, r.freqhigh, c.log_spaced_freqs);
  ctl.numbers({&c.vel_ref, &c.dens_ref_in});              // 20
  if (!(c.vel_ref > 0.0f)) ctl.refuse("a half-space velocity vel_ref above 0", qwl::value_text(c.vel_ref));
  qwl::check_reference_density(ctl, c.vel_ref, c.dens_ref_in, s.units_c);
  ctl.numbers({&c.aoi_src});                              // 21
  // Relies on vel_ref being above 0, checked above. For 30 degrees and 205 the result is 0.5/205,
  // about 0.00244.
  c.p = static_cast<float>(std::sin(static_cast<double>(qwl::d2r) * c.aoi_src) / c.vel_ref);
  ctl.numbers({&r.zdepth});                               // 22
  if (!(r.zdepth >= 0.0f)) {
    ctl.refuse("a receiver depth zdepth of 0 or more (0 = free surface)", qwl::value_text(r.zdepth));
  }
  ctl.numbers({&r.nlay_src});                             // 23
  if (r.nlay_src < 2) {
    ctl.refuse(
        "nlay_src of 2 or more (the number of the layer that acts as the half-space, with at least one layer above it)",
        std::to_string(r.nlay_src));
  }
  ctl.text(c.ext);                                        // 24
  ctl.comments();
  // The header writers get RunValues and not the column settings, so they need these copies.
  r.dens_from_model = s.dens_from_model;
  r.q_from_model = s.q_from_model;
}

}  // namespace fullresrun
