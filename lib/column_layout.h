// The column layout of a velocity model file, as both model readings read it
// (qwlrun and fullresrun with density and 1/Q, tzprof and slabfit into the
// travel-time form): header lines, then rows of free-format numbers whose
// columns of depth or thickness and velocity the control file names.
//
// One rule ends the rows in both readings: the end of the file, the first
// line that is not a row of numbers, or the first row whose velocity is 0 or
// less.  The rows above are the model.  Where the reading takes a velocity of
// exactly 0 as an end marker the end is quiet; every other end before the end
// of the file that drops lines tells the user on the console.
//
//   check_model_columns(ctl, ncol, columns);            // at the column entry
//   skip_model_header(nu, nskip, cmnts2skip, after);
//   ColumnRows rows(source(nu), ncol, icol_vel, dum, zero);
//   while (rows.next()) ... keep dum[1..ncol], from rows.line()
//   if (!report_rows_end(f, rows.end(), nrows)) ... skip the model
//   layered: column = layered_depth_column(type_of_depth), none: stop the run
//   if (!point_depths(f, depth_in, line_in, n, column, "row", depth)) ... skip the model
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "control.h"
#include "layout.h"
#include "units.h"

namespace qwl {

// Most values one row may hold.
inline constexpr int MCOLS = 10;

// A column entry of a model row: its name in the control file and its number.
struct ColumnEntry {
  const char* name;
  int icol;
};

// Refuses, as the control entry just read (ControlFile::refuse), column
// numbers that no row could satisfy: ncol outside 1..MCOLS, or one of `cols`
// outside 1..ncol.
void check_model_columns(const ControlFile& ctl, int ncol, std::span<const ColumnEntry> cols);

// What follows a comment block header (nskip < 0).
enum class AfterCommentBlock {
  nothing,       // tzprof and slabfit: the rows
  rest_of_nskip  // qwlrun and fullresrun: |nskip| - 1 more lines
};

// The header of a model file on `lun`: nskip > 0 lines skipped, 0 none, < 0
// one comment block (skipcmnt), then what `after` says.
void skip_model_header(int lun, int nskip, CommentBlock& cmnts2skip, AfterCommentBlock after);

// What a velocity of exactly 0 means to a reading.
enum class ZeroVelocity {
  end_marker,  // qwlrun and fullresrun: it ends the rows quietly
  ends_rows    // tzprof and slabfit: like any velocity below 0, with the notice
};

// What ended the rows.
struct RowsEnd {
  enum class Kind {
    end_of_file,  // also in the middle of a row
    not_numbers,  // a value that is not a number
    end_marker,   // a velocity of exactly 0 where that is a marker
    velocity      // a velocity of 0 or less
  };
  Kind kind = Kind::end_of_file;
  long line = 0;       // the line where the row that ended them began; 0: no such line
  std::string found;   // the lines of that row, each trimmed, joined by a blank
  float vel = 0.0f;    // velocity: its value
  bool lines_follow = false;  // not_numbers: non-blank lines follow the line that failed
};

// The rows of a column layout: one free-format read of `ncol` reals into
// dum[1..ncol] per row (dum keeps its values between reads, so a null value
// takes the value of the row before), dum[icol_vel] the velocity.  Needs
// 1 <= icol_vel <= ncol <= MCOLS.
class ColumnRows {
 public:
  ColumnRows(LineSource& src, int ncol, int icol_vel, float* dum, ZeroVelocity zero);
  ColumnRows(const ColumnRows&) = delete;
  ColumnRows& operator=(const ColumnRows&) = delete;

  // Reads the next row: true when it belongs to the model; false when the
  // rows have ended (end() says how).  The row that ends them is not a row.
  bool next();
  // The line where the row just read began.
  long line() const { return line_; }
  const RowsEnd& end() const { return end_; }

 private:
  // The source the reads see: it notes the lines of the row being read.
  class RowLines : public LineSource {
   public:
    explicit RowLines(LineSource& src) : src_(src) {}
    void start_row();
    bool next_line(std::string_view& line) override;
    void step_back() override;
    const std::string& source_name() const override { return src_.source_name(); }
    long line_number() const override { return src_.line_number(); }
    long first() const { return first_; }
    const std::string& text() const { return text_; }
    // Whether a non-blank line follows (reads on to it).
    bool nonblank_follows();

   private:
    LineSource& src_;
    long first_ = 0;                  // first non-blank line of the row
    std::string text_;                // its non-blank lines, trimmed
    size_t last_size_ = 0;            // text_ before the last line was added
    bool last_added_ = false;
  };

  RowLines lines_;
  std::vector<Target> row_;
  const float* vel_;
  ZeroVelocity zero_;
  long line_ = 0;
  RowsEnd end_;
  bool ended_ = false;
};

// After the rows of `f_mdl` (`nrows` of them in the model) have ended:
// - when no row was read and they ended at the end of the file or at a line
//   that is not numbers: the skip report "expected at least one row of
//   numbers", naming that line and what it holds ("none" for an empty file),
//   and false;
// - otherwise true, after the console notice where the rows ended before the
//   end of the file and lines were dropped: at a velocity of 0 or less (not
//   at an end marker), or at a line that is not numbers with non-blank lines
//   after it.
bool report_rows_end(std::string_view f_mdl, const RowsEnd& end, int nrows);

// How the depth column gives the points.
enum class DepthColumn {
  points,  // one point per row, at its depth
  d2b,     // two points per layer, its top and its bottom; the depths are the bottoms
  thk      // the same; the depths are thicknesses, the bottoms their running sums
};

// The depth column of a layered model by its type_of_depth keyword (cut to
// its content): "D2B" or "THK".  Any other keyword writes the two console
// lines " type_of_depth = <keyword>" and " which is not a legal value;
// QUITTING" and gives none: the caller closes what it must and stops.  A
// piecewise-continuous model never asks.
std::optional<DepthColumn> layered_depth_column(std::string_view type_of_depth);

// The depths of the points that rows 1..n give, into depth[1..n] (points) or
// depth[1..2n] (layers; the first top is the surface, 0).  A depth that goes
// back up (a point above the one before it, a layer bottom above the one
// above it) or lies beyond float range (thicknesses whose sum overflows, a
// log's bottom) gets the skip report naming `f_mdl`, the row's line
// line_in[k] and "<row_word> k", and false.
bool point_depths(std::string_view f_mdl, const float* depth_in, const long* line_in, int n, DepthColumn column,
                  std::string_view row_word, float* depth);

// A real as the model messages show it: the shortest text that reads back
// as the same 4-byte real.
std::string number_text(float v);

// What a value worked out from the rows must be to be stored.
enum class DerivedValue {
  finite,     // within float range (a depth summed from thicknesses, a travel time)
  above_zero  // above 0 and within float range (a density from the velocity)
};

// Whether `v`, a value the reading works out from row k rather than reads,
// is what `need` says.  Otherwise the skip report naming `f_mdl` and `line`,
// "expected <what> <need> in <row_word> k, found <v>", and false: a float
// that cannot hold the value makes the model unusable like any other fault.
bool derived_value_ok(std::string_view f_mdl, long line, std::string_view what, std::string_view row_word, int k,
                      float v, DerivedValue need = DerivedValue::finite);

}  // namespace qwl
