/*
 * Turns the rows of a model file into columns of numbers, and a depth column into depths.
 * check_model_columns tests the column numbers and skip_model_header passes over the lines above
 * the rows. ColumnRows::next then reads one row per call into the caller's dum, with RowLines
 * noting the text and first line number of that row for messages. The RowsEnd it leaves behind
 * goes to report_rows_end, which rejects the model or accepts it, with or without a note. The
 * column numbers need checking before a ColumnRows is built, since its constructor indexes dum
 * with them.
 */
#include "column_layout.h"

#include <charconv>
#include <cmath>
#include <vector>

#include "control.h"
#include "freeformat.h"
#include "text.h"

namespace qwl {

namespace {

// The text without its leading and trailing blanks and tabs.
std::string_view trimmed(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t");
  // A text of blanks alone has to leave here, as substr would throw on a start of npos.
  if (first == std::string_view::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

std::string rows_read(int nrows) { return std::to_string(nrows) + (nrows == 1 ? " row read" : " rows read"); }

// "a, b and c"
std::string listing(const std::vector<std::string>& parts) {
  std::string s;
  for (size_t k = 0; k < parts.size(); ++k) {
    if (k > 0) s += k + 1 == parts.size() ? " and " : ", ";
    s += parts[k];
  }
  return s;
}

}  // namespace

std::string number_text(float v) {
  char buf[32];
  // Without a precision, to_chars gives the shortest text that reads back as the same float (0.1f
  // gives 0.1). It writes no closing NUL, so the length comes from r.ptr.
  const auto r = std::to_chars(buf, buf + sizeof buf, v);
  return std::string(buf, r.ptr);
}

bool derived_value_ok(std::string_view f_mdl, long line, std::string_view what, std::string_view row_word, int k,
                      float v, DerivedValue need) {
  const bool in_range = std::isfinite(v);
  // NaN and the infinities fail under either need; 0 passes only under finite.
  if (need == DerivedValue::finite ? in_range : in_range && v > 0.0f) return true;
  const char* const needed =
      need == DerivedValue::finite ? " within float range in " : " above 0 and within float range in ";
  return reject_model(f_mdl, line, std::string(what) + needed + std::string(row_word) + " " + std::to_string(k),
                      number_text(v));
}

void check_model_columns(const ControlFile& ctl, int ncol, std::span<const ColumnEntry> cols) {
  if (ncol < 1 || ncol > MCOLS) {
    ctl.refuse("ncol, the numbers per model row, from 1 to " + std::to_string(MCOLS), std::to_string(ncol));
  }
  std::vector<std::string> names, values;
  // The refusal waits until the loop is done, so that its message lists the good columns beside
  // the bad ones.
  bool bad = false;
  for (const ColumnEntry& c : cols) {
    names.emplace_back(c.name);
    values.push_back(std::to_string(c.icol));
    bad = bad || c.icol < 1 || c.icol > ncol;
  }
  if (bad) ctl.refuse(listing(names) + " from 1 to ncol = " + std::to_string(ncol), listing(values));
}

void skip_model_header(int lun, int nskip, CommentBlock& cmnts2skip, AfterCommentBlock after) {
  if (nskip > 0) {
    skip(lun, nskip);
  } else if (nskip < 0) {
    int nc_cmnts2skip = 0;
    skipcmnt(lun, cmnts2skip, nc_cmnts2skip);
    // The comment block counts as one of the lines: nskip = -3 passes over the block and 2 more
    // lines.
    if (after == AfterCommentBlock::rest_of_nskip) skip(lun, -nskip - 1);
  }
}

void ColumnRows::RowLines::start_row() {
  first_ = 0;
  text_.clear();
  last_added_ = false;
}

bool ColumnRows::RowLines::next_line(std::string_view& line) {
  if (!src_.next_line(line)) return false;
  const std::string_view t = trimmed(line);
  // Blank lines still go to the reader but leave no trace in the row's text, so first_ is the
  // row's first nonblank line.
  last_added_ = !t.empty();
  if (last_added_) {
    // Taken before the joining blank is added, so that step_back removes the blank together with
    // the line.
    last_size_ = text_.size();
    if (first_ == 0) {
      first_ = src_.line_number();
    } else {
      text_ += ' ';
    }
    text_ += t;
  }
  return true;
}

void ColumnRows::RowLines::step_back() {
  src_.step_back();
  // One line can be undone: last_size_ describes just the latest line added, and a blank line
  // added nothing.
  if (!last_added_) return;
  text_.resize(last_size_);
  if (text_.empty()) first_ = 0;
  last_added_ = false;
}

// Reads src_ directly, which keeps the row's text intact but uses up lines, so it suits only a
// point where no more rows are wanted.
bool ColumnRows::RowLines::nonblank_follows() {
  std::string_view line;
  while (src_.next_line(line)) {
    if (!trimmed(line).empty()) return true;
  }
  return false;
}

// Keeps pointers into dum, which must outlive this object; each row read overwrites dum[1..ncol].
ColumnRows::ColumnRows(LineSource& src, int ncol, int icol_vel, float* dum, ZeroVelocity zero)
    : lines_(src), vel_(&dum[icol_vel]), zero_(zero) {
  for (int k = 1; k <= ncol; ++k) row_.emplace_back(&dum[k]);
}

bool ColumnRows::next() {
  if (ended_) return false;
  lines_.start_row();
  const ReadStatus status = read_free(lines_, std::span<const Target>(row_), Branch::on_status);
  if (status != ReadStatus::ok) {
    ended_ = true;
    end_.kind = status == ReadStatus::bad_value ? RowsEnd::Kind::not_numbers : RowsEnd::Kind::end_of_file;
    end_.line = lines_.first();
    end_.found = lines_.text();
    // The look ahead runs for a bad value alone, after the text has been saved.
    end_.lines_follow = status == ReadStatus::bad_value && lines_.nonblank_follows();
    return false;
  }
  line_ = lines_.first();
  const float vel = *vel_;
  // Written as a negation so that a NaN velocity also ends the rows.
  if (!(vel > 0.0f)) {
    ended_ = true;
    end_.kind = vel == 0.0f && zero_ == ZeroVelocity::end_marker ? RowsEnd::Kind::end_marker
                                                                  : RowsEnd::Kind::velocity;
    end_.line = line_;
    end_.found = lines_.text();
    end_.vel = vel;
    return false;
  }
  return true;
}

bool report_rows_end(std::string_view f_mdl, const RowsEnd& end, int nrows) {
  using Kind = RowsEnd::Kind;
  // A velocity that ends the rows before the first one is counted is not rejected here; it gets
  // the note below and true.
  if (nrows == 0 && (end.kind == Kind::end_of_file || end.kind == Kind::not_numbers)) {
    return reject_model(f_mdl, end.line, "at least one row of numbers",
                        end.line > 0 ? "\"" + end.found + "\"" : "none");
  }
  const std::string where = " NOTE: model file " + std::string(f_mdl) + ", line " + std::to_string(end.line);
  if (end.kind == Kind::velocity) {
    write_line(CONSOLE, where + ": the rows end at a velocity of " + number_text(end.vel) +
                            ", which is not above 0; " + rows_read(nrows));
  } else if (end.kind == Kind::not_numbers && end.lines_follow) {
    write_line(CONSOLE,
               where + ": the rows end at \"" + end.found + "\", which is not a row of numbers; " + rows_read(nrows));
  }
  return true;
}

// The match is exact, so lower case or trailing blanks give nullopt.
std::optional<DepthColumn> layered_depth_column(std::string_view type_of_depth) {
  if (type_of_depth == "D2B") return DepthColumn::d2b;
  if (type_of_depth == "THK") return DepthColumn::thk;
  write_free(CONSOLE, {" type_of_depth = ", type_of_depth});
  write_free(CONSOLE, {" which is not a legal value; QUITTING"});
  return std::nullopt;
}

bool point_depths(std::string_view f_mdl, const float* depth_in, const long* line_in, int n, DepthColumn column,
                  std::string_view row_word, float* depth) {
  const std::string row = std::string(row_word) + " ";
  if (column == DepthColumn::points) {
    for (int k = 1; k <= n; ++k) {
      // Equal depths pass. A NaN compares false here and is left to derived_value_ok.
      if (k > 1 && depth_in[k] < depth_in[k - 1]) {
        return reject_model(f_mdl, line_in[k],
                            "a depth at least " + number_text(depth_in[k - 1]) + " in " + row + std::to_string(k),
                            number_text(depth_in[k]));
      }
      if (!derived_value_ok(f_mdl, line_in[k], "a depth", row_word, k, depth_in[k])) {
        return false;
      }
      depth[k] = depth_in[k];
    }
    return true;
  }
  float above = 0.0f;  // d2b(0), the surface
  for (int l = 1; l <= n; ++l) {
    const float bottom = column == DepthColumn::d2b ? depth_in[l]
                                                    : static_cast<float>(static_cast<double>(above) + depth_in[l]);
    if (!derived_value_ok(f_mdl, line_in[l], "a layer bottom", row_word, l, bottom)) {
      return false;
    }
    // Reached by a negative thickness as well as by a bottom that rises; a layer of zero thickness
    // passes.
    if (bottom < above) {
      return reject_model(f_mdl, line_in[l],
                          "a layer bottom at least as deep as the one above (" + number_text(above) + ") in " + row +
                              std::to_string(l),
                          number_text(bottom));
    }
    // Each layer fills two entries, so depth needs room for 1..2n: thicknesses 2 and 3 give 0, 2,
    // 2, 5.
    depth[2 * l - 1] = above;
    depth[2 * l] = bottom;
    above = bottom;
  }
  return true;
}

}  // namespace qwl
