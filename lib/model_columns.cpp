/*
 * Reads the rows of a model given in columns, checks them and builds the point arrays of a
 * piecewise continuous model from them. The three check functions at the top look at control file
 * settings and refuse through ctl; the later ones look at the model itself. Data goes from the
 * file into ModelRows, then into the model, with the 'Y' or 'N' from decide_model_kind choosing
 * between two points per row and one. Rows and points are counted from 1.
 */
#include "model_columns.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <span>
#include <vector>

#include "errors.h"
#include "freeformat.h"
#include "layout.h"
#include "text.h"
#include "velocity.h"

namespace qwl {

namespace {

// A density of exactly 0 gets the default, or the density routine's value.
float fill_density(float dens_in, float vel, const ModelColumnSettings& s, std::string& units) {
  // Zero stands for "not given", so a density column that is not read, stored as 0, takes the same
  // path as a 0 in the file.
  if (dens_in != 0.0f) return dens_in;
  if (s.dens_default != 0.0f) return s.dens_default;
  float dd_dv = 0.0f;
  return density(vel, false, 0.0f, 0.0f, 0.0f, 0.0f, dd_dv, units);
}

// 1/Q from the row, or 0; a value above 1 is a Q and is inverted.
float fill_qi(float q_in, const ModelColumnSettings& s) {
  // With the column read, 50 becomes 0.02, while 0.02 and exactly 1 stay as they are.
  const float qi = s.q_from_model ? q_in : 0.0f;
  return qi > 1.0f ? static_cast<float>(1.0 / qi) : qi;
}

}  // namespace

void check_model_columns(const ControlFile& ctl, const ModelColumnSettings& s) {
  // The optional columns join the list only when they are read, so an unused icol_dens or icol_q
  // is not checked.
  ColumnEntry cols[4] = {{"icol_dh", s.icol_dh}, {"icol_vel", s.icol_vel}};
  size_t n = 2;
  if (s.dens_from_model) cols[n++] = {"icol_dens", s.icol_dens};
  if (s.q_from_model) cols[n++] = {"icol_q", s.icol_q};
  check_model_columns(ctl, s.ncol, std::span<const ColumnEntry>(cols, n));
}

void check_construction_grid(const ControlFile& ctl, long line, const char* const names[3], float low, float high,
                             int n, bool log_spaced) {
  // Widening to long before taking the magnitude matters for the most negative int, which has no
  // positive counterpart in an int.
  if (std::abs(static_cast<long>(n)) > MNFREQS) {
    ctl.refuse(line, "a frequency count " + std::string(names[2]) + " of at most " + std::to_string(MNFREQS) +
                         " in magnitude",
               std::to_string(n));
  }
  // Counts of -1, 0 and 1 use neither bound and n <= -2 uses only the high one: n = -5 with low =
  // 0 passes if high is above 0.
  const bool low_used = n >= 2, high_used = n >= 2 || n <= -2;
  // Written as !(x > 0) so that a NaN bound is refused too.
  if (log_spaced && ((low_used && !(low > 0.0f)) || (high_used && !(high > 0.0f)))) {
    ctl.refuse(line, "frequency bounds above 0 for logarithmic spacing",
               std::string(names[0]) + " = " + value_text(low) + ", " + names[1] + " = " + value_text(high));
  }
}

void check_reference_density(const ControlFile& ctl, float vel_ref, float dens_ref_in, const Text& units_c) {
  if (dens_ref_in != 0.0f) return;
  // density takes its units text by reference and may change it, so it gets a copy.
  std::string units = units_c.padded();
  float dd_dv = 0.0f;
  const float dens_ref = density(vel_ref, false, 0.0f, 0.0f, 0.0f, 0.0f, dd_dv, units);
  if (!std::isfinite(dens_ref)) {
    ctl.refuse("a velocity vel_ref whose density (dens_ref_in = 0) lies within float range",
               value_text(vel_ref) + ", whose density is " + number_text(dens_ref));
  }
}

bool read_model_rows(std::string_view f_mdl, const ModelColumnSettings& s, CommentBlock& cmnts2skip,
                     ModelRows& rows) {
  Unit nu_mdl = open_input(f_mdl);
  skip_model_header(nu_mdl, s.nskip, cmnts2skip, AfterCommentBlock::rest_of_nskip);
  ColumnRows reader(source(nu_mdl), s.ncol, s.icol_vel, rows.dum, ZeroVelocity::end_marker);
  rows.nentries = 0;
  while (reader.next()) {
    ++rows.nentries;
    // The arrays are filled for rows 1 to MLAYR only, but nentries keeps rising, so
    // report_rows_end receives the full count.
    if (rows.nentries > MLAYR) continue;  // counted, not kept
    const auto k = static_cast<size_t>(rows.nentries);
    rows.depth_in[k] = rows.dum[s.icol_dh];
    rows.vel_in[k] = rows.dum[s.icol_vel];
    rows.dens_in[k] = s.dens_from_model ? rows.dum[s.icol_dens] : 0.0f;
    rows.q_in[k] = s.q_from_model ? rows.dum[s.icol_q] : 0.0f;
    rows.line_in[k] = reader.line();
  }
  nu_mdl.close();
  return report_rows_end(f_mdl, reader.end(), rows.nentries);
}

// Needs at least one row. A first depth other than 0 means constant velocity layers ('Y'); a first
// depth of 0 means points, announced on the console.
char decide_model_kind(std::string_view f_mdl, const ModelRows& rows) {
  static const Layout warning(
      "\"   Assuming the model in file \", A, \" to be PIECEWISE CONTINUOUS;\","
      "\" if not, stop program using ctl-brk, modify input file,\", \" and start again. \"");
  if (rows.depth_in[1] != 0.0f) return 'Y';
  write_line(CONSOLE, "");
  write_rec(CONSOLE, warning, {f_mdl});
  return 'N';
}

int model_point_count(const ModelRows& rows, char constant_vel) {
  return constant_vel == 'Y' ? 2 * rows.nentries : rows.nentries;
}

bool model_size_ok(std::string_view f_mdl, int ndepths) {
  if (ndepths >= 2 && ndepths <= MDEPTHS) return true;
  return reject_model(f_mdl, 0, "2 to " + std::to_string(MDEPTHS) + " depth points", std::to_string(ndepths));
}

// Two neighbouring points at the same depth form a jump, not an interval: depths 0, 10, 10, 30
// give 2.
int interval_count(const piecewise_continuous_model& m, int ndepths) {
  int n = 0;
  for (int k = 2; k <= ndepths; ++k) n += m.depth[static_cast<size_t>(k)] != m.depth[static_cast<size_t>(k - 1)];
  return n;
}

// The limit applies only when nfreq_in is 0; any other value passes without a count.
bool model_layers_ok(std::string_view f_mdl, const piecewise_continuous_model& m, int ndepths, int nfreq_in) {
  if (nfreq_in != 0) return true;
  const int n = interval_count(m, ndepths);
  if (n <= MNFREQS) return true;
  return reject_model(f_mdl, 0, "at most " + std::to_string(MNFREQS) + " layers at the model's own points",
                      std::to_string(n) + " layers");
}

// ndepths, nlayers and dens_ref are set only after every row has passed, but model.depth may
// already be changed when a row is rejected. nlayers is left alone unless constant_vel is 'Y'.
ModelBuild build_model_points(std::string_view f_mdl, const ModelColumnSettings& s, const ModelRows& rows,
                              char constant_vel, piecewise_continuous_model& model, int& ndepths, int& nlayers,
                              float& dens_ref) {
  // The density routine cleans its units text in place; the keyword entry is
  // already clean, so a copy behaves the same.
  std::string units = s.units_c.padded();
  const std::string_view tod = s.type_of_depth.content();
  const int npoints = model_point_count(rows, constant_vel);
  // Tested before point_depths, which writes straight into model.depth.
  if (npoints > MDEPTHS) {
    input_error("", 0, "a model of at most " + std::to_string(MDEPTHS) + " depth points",
                std::to_string(npoints) + " points");
  }

  DepthColumn column = DepthColumn::points;
  if (constant_vel == 'Y') {
    const std::optional<DepthColumn> layered = layered_depth_column(tod);
    if (!layered) return ModelBuild::bad_type_of_depth;
    column = *layered;
  }
  if (!point_depths(f_mdl, rows.depth_in.data(), rows.line_in.data(), rows.nentries, column, "row",
                    model.depth.data())) {
    return ModelBuild::rejected;
  }
  // A density the routine gives for a row must be one a layer can have: at
  // high velocities its relation falls below 0 and then beyond float range.
  std::vector<float> dens(static_cast<size_t>(rows.nentries) + 1, 0.0f);
  // The slowness of every velocity, in ms/m as the tables give it, must be a
  // float: a velocity too small for that (a subnormal one) has no travel time.
  const bool mps = units.compare(0, 3, "MPS") == 0;
  for (int r = 1; r <= rows.nentries; ++r) {
    const auto rr = static_cast<size_t>(r);
    if (!derived_value_ok(f_mdl, rows.line_in[rr], "a slowness (ms/m) of the velocity " + number_text(rows.vel_in[rr]),
                          "row", r, slowness_ms_per_m(rows.vel_in[rr], mps))) {
      return ModelBuild::rejected;
    }
    dens[rr] = fill_density(rows.dens_in[rr], rows.vel_in[rr], s, units);
    // Only a density computed from the velocity is tested here; one from the row or the default is
    // taken as given.
    if (rows.dens_in[rr] == 0.0f && s.dens_default == 0.0f &&
        !derived_value_ok(f_mdl, rows.line_in[rr], "a density from the velocity " + number_text(rows.vel_in[rr]),
                          "row", r, dens[rr], DerivedValue::above_zero)) {
      return ModelBuild::rejected;
    }
  }
  // Each point takes the velocity, density and 1/Q of its row (a layer's two
  // points those of the layer).
  if (constant_vel == 'Y') nlayers = rows.nentries;
  ndepths = npoints;
  for (int k = 1; k <= ndepths; ++k) {
    const auto kk = static_cast<size_t>(k);
    // For layers, integer division pairs the points: k = 1 and 2 give row 1, k = 3 and 4 give row
    // 2.
    const auto r = static_cast<size_t>(constant_vel == 'Y' ? (k + 1) / 2 : k);
    model.vel[kk] = rows.vel_in[r];
    model.dens[kk] = dens[r];
    model.qi[kk] = fill_qi(rows.q_in[r], s);
  }

  if (s.dens_ref_in != 0.0f) {
    dens_ref = s.dens_ref_in;
  } else {
    float dd_dv = 0.0f;
    dens_ref = density(s.vel_ref, false, 0.0f, 0.0f, 0.0f, 0.0f, dd_dv, units);
  }
  return ModelBuild::ok;
}

}  // namespace qwl
