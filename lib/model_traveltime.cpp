#include "model_traveltime.h"

#include <cmath>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "errors.h"
#include "freeformat.h"
#include "layout.h"
#include "numeric.h"

namespace qwl {

namespace {

// One free-format row of `n` reals into v[1..n], with a status.
ReadStatus read_row(LineSource& src, float* v, int n, Branch branch) {
  // Target i points at v[i + 1], so the first n targets fill v[1..n]. v[0] stands last and is
  // reached only when n is 11.
  Target t[MCOLS + 1] = {&v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8], &v[9], &v[10], &v[0]};
  return read_free(src, std::span<const Target>(t, static_cast<size_t>(n)), branch);
}

}  // namespace

// The calls follow the order of the entries in the control file, so moving one would make it read
// another entry's value. The units come last and are returned, not stored in `c`.
bool read_model_entries(ControlFile& ctl, int nu_debug, TTModelControls& c) {
  ctl.numbers({&c.vel_file_format});
  static const Layout format_line("\" vel_file_format = \", 1X, I5");
  write_rec(nu_debug, format_line, {c.vel_file_format});
  c.susp_log = ctl.yes_no();
  ctl.numbers({&c.vel1});
  ctl.keyword(c.type_of_depth);
  ctl.numbers({&c.nskip});
  ctl.numbers({&c.ncol, &c.icol_dh, &c.icol_vel});
  // A layer listing has rows of its own; the columns matter to a column layout only.
  if (c.vel_file_format != 1) {
    const ColumnEntry cols[] = {{"icol_dh", c.icol_dh}, {"icol_vel", c.icol_vel}};
    check_model_columns(ctl, c.ncol, cols);
  }
  Text units_c(10);
  ctl.keyword(units_c);
  if (!units_ok(units_c)) stop_run();
  return units_c.padded().compare(0, 3, "MPS") == 0;
}

void convert_velocity_log(float* depth_in, float* vel_in, long* line_in, int& nlay_in, float vel1) {
  const int n = nlay_in;
  // The results are written over the input one place further down, so the loop needs copies:
  // depth_in[2] is already replaced when the next midpoint needs the old value.
  std::vector<float> z(depth_in, depth_in + n + 1), w(vel_in, vel_in + n + 1);  // depth_temp, vel_temp
  std::vector<long> ln(line_in, line_in + n + 1);
  // Each bottom lies midway between two measurements, and the two outer ones are extrapolated by
  // half the nearest spacing. Depths 1, 2, 3 with velocities 150, 200, 250 become bottoms 0.5,
  // 1.5, 2.5, 3.5 with velocities 150 (or vel1), 150, 200, 250.
  depth_in[1] = static_cast<float>(z[1] - 0.5 * (static_cast<double>(z[2]) - z[1]));
  vel_in[1] = vel1 != 0.0f ? vel1 : w[1];
  line_in[1] = ln[1];
  for (int i = 1; i <= n - 1; ++i) {
    depth_in[i + 1] = static_cast<float>(0.5 * (static_cast<double>(z[i]) + z[i + 1]));
    vel_in[i + 1] = w[i];
    line_in[i + 1] = ln[i];
  }
  depth_in[n + 1] = static_cast<float>(z[n] + 0.5 * (static_cast<double>(z[n]) - z[n - 1]));
  vel_in[n + 1] = w[n];
  line_in[n + 1] = ln[n];
  nlay_in = n + 1;
}

bool build_tt_model(const float* depth_in, const float* vel_in, const long* line_in, int nlay_in,
                    DepthColumn column, std::string_view row_word, std::string_view f_in, TTModel& m) {
  const bool layered = column != DepthColumn::points;
  if (layered && 2 * nlay_in > MLAYR) {
    return reject_model(f_in, 0, "at most " + std::to_string(MLAYR / 2) + " layers",
                        std::to_string(nlay_in) + " layers");
  }
  if (!layered && nlay_in < 2) return reject_model(f_in, 0, "at least two depth points", "one");
  if (!point_depths(f_in, depth_in, line_in, nlay_in, column, row_word, m.depth_model)) return false;
  m.ndepths_model = layered ? 2 * nlay_in : nlay_in;
  for (int k = 1; k <= m.ndepths_model; ++k) m.vel_model[k] = vel_in[layered ? (k + 1) / 2 : k];
  const int n = m.ndepths_model;
  m.thk_max = m.depth_model[1];
  for (int k = 2; k <= n; ++k) {
    const float thk = static_cast<float>(static_cast<double>(m.depth_model[k]) - m.depth_model[k - 1]);
    if (thk > m.thk_max) m.thk_max = thk;
  }
  m.tt_model[1] = 0.0f;
  for (int k = 2; k <= n; ++k) {
    const float dz = static_cast<float>(static_cast<double>(m.depth_model[k]) - m.depth_model[k - 1]);
    const float v0 = m.vel_model[k - 1], v1 = m.vel_model[k];
    if (v1 == v0) {
      m.tt_model[k] = static_cast<float>(m.tt_model[k - 1] + static_cast<double>(dz) / v1);
    } else if (dz == 0.0f) {
      m.tt_model[k] = m.tt_model[k - 1];
    } else {
      const float slope = static_cast<float>((static_cast<double>(v1) - v0) / dz);
      const float ratio = static_cast<float>(static_cast<double>(v1) / v0);
      m.tt_model[k] = static_cast<float>(m.tt_model[k - 1] + (1.0 / slope) * std::log(static_cast<double>(ratio)));
    }
    // A velocity too small for a float's division (a subnormal one) or a step
    // too large gives a travel time no float can hold.
    const int row = layered ? (k + 1) / 2 : k;
    if (!derived_value_ok(f_in, line_in[row], "a travel time", row_word, row, m.tt_model[k])) {
      return false;
    }
  }
  return true;
}

bool read_tt_model(std::string_view f_in, const TTModelControls& c, CommentBlock& cmnts2skip, int nu_debug,
                   TTModel& m) {
  Unit nu_in = open_input(f_in);
  // Rows as read, and the line where each began (for messages).
  std::vector<float> depth_in(MLAYR + 2), vel_in(MLAYR + 2);
  std::vector<long> line_in(MLAYR + 2, 0);
  int nlay_in = 0;
  LineSource& src = source(nu_in);
  RowsEnd end;  // what ended the rows
  long too_many_line = 0;  // the line of a row beyond the capacity

  if (c.vel_file_format == 1) {
    const bool tz = c.listing == LayerListing::tzprof;
    skip(nu_in, tz ? 6 : 5);
    read_after_equals(nu_in, 200, &nlay_in, "the layer count nlay_in");
    static const Layout nlay_line("1X, A, 1X, I6");
    write_rec(nu_debug, nlay_line, {" nlay_in = ", nlay_in});
    // The count is checked before the row loop, which stores straight into vectors sized from
    // MLAYR.
    if (nlay_in > MLAYR) {
      // The line is taken before the unit is closed: closing ends its line source.
      const long count_line = src.line_number();
      nu_in.close();
      return reject_model(f_in, count_line, "a layer count of at most " + std::to_string(MLAYR),
                          std::to_string(nlay_in));
    }
    skip(nu_in, 2);
    float v[MCOLS + 1] = {};
    for (int k = 1; k <= nlay_in; ++k) {
      if (tz) {
        read_row(src, v, 10, Branch::none);
        depth_in[k] = v[8];
        vel_in[k] = v[10];
      } else {
        read_free(src, {&depth_in[k], &vel_in[k]}, Branch::none);
      }
      line_in[k] = src.line_number();
    }
    // The rows of a listing end where those of a column layout would: at the
    // first velocity of 0 or less.
    for (int k = 1; k <= nlay_in; ++k) {
      // Written as a negated comparison so that a NaN ends the rows too. The count drops to the
      // rows above this one, and `end` keeps the line and velocity for the notice.
      if (!(vel_in[k] > 0.0f)) {
        end.kind = RowsEnd::Kind::velocity;
        end.line = line_in[k];
        end.vel = vel_in[k];
        nlay_in = k - 1;
        break;
      }
    }
  } else {
    skip_model_header(nu_in, c.nskip, cmnts2skip, AfterCommentBlock::nothing);
    float v[MCOLS + 1] = {};
    ColumnRows rows(src, c.ncol, c.icol_vel, v, ZeroVelocity::ends_rows);
    while (rows.next()) {
      // Reached only when one more row has been read after MLAYR were stored, so a file of exactly
      // MLAYR rows passes. The report waits until the unit is closed.
      if (nlay_in == MLAYR) {
        too_many_line = rows.line();
        break;
      }
      ++nlay_in;
      depth_in[nlay_in] = std::fabs(v[c.icol_dh]);
      vel_in[nlay_in] = v[c.icol_vel];
      line_in[nlay_in] = rows.line();
      write_free(CONSOLE, {depth_in[nlay_in], vel_in[nlay_in]});
      write_free(nu_debug, {depth_in[nlay_in], vel_in[nlay_in]});
    }
    end = rows.end();
  }
  nu_in.close();
  if (too_many_line > 0) {
    return reject_model(f_in, too_many_line, "at most " + std::to_string(MLAYR) + " rows", "more");
  }
  // (A listing of no layers ends as an empty file does.)
  if (!report_rows_end(f_in, end, nlay_in)) return false;
  if (nlay_in < 1) return reject_model(f_in, 0, "at least two depth points", "none");

  // The kind is decided on the rows as read, before a log is converted.
  const bool layered = depth_in[1] != 0.0f;
  if (!layered) {
    write_free(CONSOLE, {});
    static const Layout warning("A");
    write_rec(CONSOLE, warning,
              {"   Assuming the model to be PIECEWISE CONTINUOUS; if not, stop program using ctl-brk, modify input "
               "file, and start again. "});
  }
  if (c.susp_log) {
    if (nlay_in < 2) return reject_model(f_in, line_in[1], "a velocity log of at least two measurements", "one");
    // The conversion adds one layer, so a log must leave room for it. A layered log is limited
    // further by build_tt_model, where each layer needs two points.
    if (nlay_in + 1 > MLAYR) {
      return reject_model(f_in, 0, "a velocity log of at most " + std::to_string(MLAYR - 1) + " measurements",
                          std::to_string(nlay_in));
    }
    convert_velocity_log(depth_in.data(), vel_in.data(), line_in.data(), nlay_in, c.vel1);
  }
  // The rows read all lie above 0; the top layer of a log may get vel1.
  const char* const row_word = c.susp_log ? "layer" : "row";
  for (int k = 1; k <= nlay_in; ++k) {
    if (!(vel_in[k] > 0.0f)) {
      return reject_model(f_in, line_in[k], "a velocity greater than 0 in " + std::string(row_word) + " " +
                                                std::to_string(k),
                          number_text(vel_in[k]));
    }
  }
  // type_of_depth is looked at only for a layered model; for depth points any text there is
  // ignored.
  DepthColumn column = DepthColumn::points;
  if (layered) {
    const std::optional<DepthColumn> given = layered_depth_column(c.type_of_depth.content());
    if (!given) stop_run();
    column = *given;
  }
  return build_tt_model(depth_in.data(), vel_in.data(), line_in.data(), nlay_in, column, row_word, f_in, m);
}

float tt_for_piecewise_continuous_model(float depth4tt, const float* depth_model, const float* vel_model,
                                        const float* tt_model, int ndepths_model, float v_halfspace) {
  int j = 0;
  locate(depth_model, ndepths_model, depth4tt, j);
  if (j < 1) j = 1;  // above the first point: measured from it (outside what callers pass)
  const float delta_depth = static_cast<float>(static_cast<double>(depth4tt) - depth_model[j]);
  float delta_tt = 0.0f;
  if (j == ndepths_model) {
    delta_tt = static_cast<float>(static_cast<double>(delta_depth) / v_halfspace);
  } else if (delta_depth == 0.0f) {
    delta_tt = 0.0f;
  } else if (vel_model[j + 1] == vel_model[j]) {
    delta_tt = static_cast<float>(static_cast<double>(delta_depth) / vel_model[j]);
  } else {
    const float slope_v = static_cast<float>((static_cast<double>(vel_model[j + 1]) - vel_model[j]) /
                                             (static_cast<double>(depth_model[j + 1]) - depth_model[j]));
    // A velocity step over a depth step so thin that its slope overflows: no
    // depth lies inside it, and its bottom has its own travel time.
    if (!std::isfinite(slope_v)) return tt_model[j + 1];
    float vel_depth = static_cast<float>(vel_model[j] + static_cast<double>(slope_v) * delta_depth);
    // The slope is a rounded float: where the velocity falls to a tiny one,
    // the line through it can reach 0 or less near the interval's bottom; the
    // velocity there is the bottom point's own.
    if (!(vel_depth > 0.0f)) vel_depth = vel_model[j + 1];
    const float ratio = static_cast<float>(static_cast<double>(vel_depth) / vel_model[j]);
    delta_tt = static_cast<float>((1.0 / slope_v) * std::log(static_cast<double>(ratio)));
  }
  return static_cast<float>(static_cast<double>(tt_model[j]) + delta_tt);
}

}  // namespace qwl
