#include "model_columns.h"

#include <span>

#include "errors.h"
#include "freeformat.h"
#include "layout.h"
#include "text.h"
#include "velocity.h"

namespace qwl {

namespace {

// A density of exactly 0 gets the default, or the density routine's value.
float fill_density(float dens_in, float vel, const ModelColumnSettings& s, std::string& units) {
  if (dens_in != 0.0f) return dens_in;
  if (s.dens_default != 0.0f) return s.dens_default;
  float dd_dv = 0.0f;
  return density(vel, false, 0.0f, 0.0f, 0.0f, 0.0f, dd_dv, units);
}

// 1/Q from the row, or 0; a value above 1 is a Q and is inverted.
float fill_qi(float q_in, const ModelColumnSettings& s) {
  const float qi = s.q_from_model ? q_in : 0.0f;
  return qi > 1.0f ? static_cast<float>(1.0 / qi) : qi;
}

bool column_in_range(int icol, int ncol) { return icol >= 1 && icol <= ncol; }

}  // namespace

bool model_columns_ok(const ModelColumnSettings& s) {
  static const Layout bad_ncol(
      "\" ERROR: ncol = \", A, \"; a model row may hold 1 to 10 values; STOP!!!\"");
  static const Layout bad_col("\" ERROR: \", A, \" = \", A, \" is not a column from 1 to ncol = \", A, \"; STOP!!!\"");
  if (s.ncol < 1 || s.ncol > MCOLS) {
    write_rec(CONSOLE, bad_ncol, {std::to_string(s.ncol)});
    return false;
  }
  const struct {
    const char* name;
    int icol;
    bool used;
  } cols[] = {{"icol_dh", s.icol_dh, true},
              {"icol_vel", s.icol_vel, true},
              {"icol_dens", s.icol_dens, s.dens_from_model},
              {"icol_q", s.icol_q, s.q_from_model}};
  for (const auto& c : cols) {
    if (c.used && !column_in_range(c.icol, s.ncol)) {
      write_rec(CONSOLE, bad_col, {c.name, std::to_string(c.icol), std::to_string(s.ncol)});
      return false;
    }
  }
  return true;
}

void read_model_rows(std::string_view f_mdl, const ModelColumnSettings& s, CommentBlock& cmnts2skip,
                     ModelRows& rows) {
  int nu_mdl = -1;
  get_lun(nu_mdl);
  open_read(nu_mdl, f_mdl);
  if (s.nskip > 0) {
    skip(nu_mdl, s.nskip);
  } else if (s.nskip < 0) {
    int nc_cmnts2skip = 0;
    skipcmnt(nu_mdl, cmnts2skip, nc_cmnts2skip);
    skip(nu_mdl, -s.nskip - 1);
  }

  // One free-format read of ncol reals into dum[1..ncol] per row; the end of
  // the file and a value that is not a number end the rows.
  float* const d = rows.dum;
  static_assert(MCOLS == 10);
  const Target row[MCOLS] = {&d[1], &d[2], &d[3], &d[4], &d[5], &d[6], &d[7], &d[8], &d[9], &d[10]};
  const std::span<const Target> row_targets(row, static_cast<size_t>(s.ncol));
  LineSource& src = source(nu_mdl);
  rows.nentries = 0;
  for (;;) {
    if (read_free(src, row_targets, Branch::on_status) != ReadStatus::ok) break;
    const float depth_in = rows.dum[s.icol_dh];
    const float vel_in = rows.dum[s.icol_vel];
    if (vel_in == 0.0f) break;
    ++rows.nentries;
    if (rows.nentries > MLAYR) continue;  // counted, not kept
    const auto k = static_cast<size_t>(rows.nentries);
    rows.depth_in[k] = depth_in;
    rows.vel_in[k] = vel_in;
    rows.dens_in[k] = s.dens_from_model ? rows.dum[s.icol_dens] : 0.0f;
    rows.q_in[k] = s.q_from_model ? rows.dum[s.icol_q] : 0.0f;
  }
  close_unit(nu_mdl);
}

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
  static const Layout bad_size(
      "\" ******* MODEL FILE \", A, \" GIVES \", A, \" DEPTH POINTS; 2 TO 9999 ARE NEEDED ******* \"");
  if (ndepths >= 2 && ndepths <= MDEPTHS) return true;
  write_rec(CONSOLE, bad_size, {f_mdl, std::to_string(ndepths)});
  write_line(CONSOLE, " Skipping to next file");
  return false;
}

ModelBuild build_model_points(const ModelColumnSettings& s, const ModelRows& rows, char constant_vel,
                              piecewise_continuous_model& model, int& ndepths, int& nlayers, float& dens_ref) {
  // The density routine cleans its units text in place; the keyword entry is
  // already clean, so a copy behaves the same.
  std::string units = s.units_c;
  const std::string_view tod = content(s.type_of_depth, s.nc_type_of_depth);
  const int npoints = model_point_count(rows, constant_vel);
  if (npoints > MDEPTHS) {
    input_error("", 0, "a model of at most 9999 depth points", std::to_string(npoints) + " points");
  }

  auto set_point = [&](int k, float depth, int row) {
    const auto kk = static_cast<size_t>(k);
    const auto r = static_cast<size_t>(row);
    model.depth[kk] = depth;
    model.vel[kk] = rows.vel_in[r];
    model.dens[kk] = fill_density(rows.dens_in[r], rows.vel_in[r], s, units);
    model.qi[kk] = fill_qi(rows.q_in[r], s);
  };

  if (constant_vel == 'Y') {
    const bool d2b = tod == "D2B";
    if (!d2b && tod != "THK" && rows.nentries >= 1) {
      write_free(CONSOLE, {" type_of_depth = ", tod});
      write_free(CONSOLE, {" which is not a legal value; QUITTING"});
      return ModelBuild::bad_type_of_depth;
    }
    nlayers = rows.nentries;
    float d2b_prev = 0.0f;  // d2b(i-1), d2b(0) = 0
    for (int i = 1; i <= nlayers; ++i) {
      const float depth_in = rows.depth_in[static_cast<size_t>(i)];
      const float d2b_i = d2b ? depth_in : d2b_prev + depth_in;
      set_point(2 * i - 1, d2b_prev, i);
      set_point(2 * i, d2b_i, i);
      d2b_prev = d2b_i;
    }
    ndepths = 2 * nlayers;
  } else {
    ndepths = rows.nentries;
    for (int i = 1; i <= ndepths; ++i) set_point(i, rows.depth_in[static_cast<size_t>(i)], i);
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
