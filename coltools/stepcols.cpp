// stepcols: three chosen columns (D, Vs, S) of many layer plot files in one table.
//
// Each listed file is passed over by the header count of the control file and
// then read as rows of a fixed count of free-format numbers, to its end (a
// last row cut short by the end of the file is dropped).  The table lists the
// files, then holds their three columns side by side, as many rows as the
// longest file, and -999.0 where a file has no row.  More than 100 files, more
// than 1000 rows in a file, or counts and positions outside 1 to 10 are
// refused with a message naming the file and line.
#include <memory>
#include <string>
#include <vector>

#include "qwlcalc_util_subs.h"

using namespace qwl;

namespace {

constexpr int MFILES = 100;
constexpr int MROWS = 1000;
constexpr int MCOLS = 10;

// The run's table: per file slot (from 1) its name and column heads, and
// coldata(k, slot, q) for rows k from 1, q = 1 for D, 2 for Vs, 3 for S.
struct Run {
  float coldata[MROWS + 1][MFILES + 1][4];
  std::vector<Text> f_col = std::vector<Text>(MFILES + 1, Text(120));
  std::string colhead1[MFILES + 1], colhead2[MFILES + 1], colhead3[MFILES + 1];
};

std::string head(const char* letter, std::string_view name) {
  std::string h = blank_text(10);
  assign_text(h, letter + std::string(name.substr(0, 9)));
  return h;
}

int run(ControlFile& ctl) {
  auto r = std::make_unique<Run>();
  auto& coldata = r->coldata;
  auto& f_col = r->f_col;
  auto& colhead1 = r->colhead1;
  auto& colhead2 = r->colhead2;
  auto& colhead3 = r->colhead3;
  for (auto& row : coldata)
    for (auto& slot : row)
      for (float& v : slot) v = -999.0f;
  ctl.check_date();
  Text f_out(120);
  ctl.output(f_out);
  Unit nu_out = open_output(f_out.content());
  int nheaders2skip = 0, ncols2read = 0, ncol4D = 0, ncol4Vs = 0, ncol4S = 0;
  ctl.numbers({&nheaders2skip});
  ctl.numbers({&ncols2read, &ncol4D, &ncol4Vs, &ncol4S});
  auto in_row = [&](int n) { return n >= 1 && n <= ncols2read; };
  if (ncols2read < 1 || ncols2read > MCOLS || !in_row(ncol4D) || !in_row(ncol4Vs) || !in_row(ncol4S)) {
    ctl.refuse("a count of numbers per row from 1 to " + std::to_string(MCOLS) + " and three positions within it",
               std::to_string(ncols2read) + ", " + std::to_string(ncol4D) + ", " + std::to_string(ncol4Vs) + ", " +
                   std::to_string(ncol4S));
  }

  ctl.comments();
  int nfiles = 0, nd_max = 0;
  Text f_next(120);
  while (ctl.next_file(f_next)) {
    if (nfiles == MFILES) {
      ctl.refuse("at most " + std::to_string(MFILES) + " layer plot files",
                 "a further file, " + std::string(f_next.content()));
    }
    ++nfiles;
    f_col[nfiles] = f_next;
    const std::string_view name = f_col[nfiles].content();
    Unit nu_col = open_input(name);
    if (nheaders2skip > 0) skip(nu_col, nheaders2skip);
    colhead1[nfiles] = head("d", name);
    colhead2[nfiles] = head("v", name);
    colhead3[nfiles] = head("s", name);
    // One row: a free-format read of ncols2read numbers into work[1..ncols2read];
    // the end of the file before the row is complete ends the rows.
    float work[MCOLS + 1] = {};
    std::vector<Target> row;
    for (int n = 1; n <= ncols2read; ++n) row.emplace_back(&work[n]);
    for (int k = 1;; ++k) {
      if (read_free(source(nu_col), row, Branch::on_end) == ReadStatus::end_of_file) break;
      if (k > MROWS) {
        const LineSource& src = source(nu_col);
        input_error(src.source_name(), src.line_number(), "at most " + std::to_string(MROWS) + " rows",
                    "a further row");
      }
      coldata[k][nfiles][1] = work[ncol4D];
      coldata[k][nfiles][2] = work[ncol4Vs];
      coldata[k][nfiles][3] = work[ncol4S];
      if (k > nd_max) nd_max = k;
    }
    nu_col.close();
  }

  static const Layout text_line("A");
  static const Layout head_line("60(1X, A10, 1X, A10)");
  static const Layout row_line("1P, 120(1X, E10.3)");
  for (int j = 1; j <= nfiles; ++j) {
    write_rec(nu_out, text_line, {"! Input file: " + std::string(f_col[j].content())});
  }
  std::vector<Item> items;
  items.reserve(3 * MFILES);
  for (int j = 1; j <= nfiles; ++j) {
    items.emplace_back(colhead1[j]);
    items.emplace_back(colhead2[j]);
    items.emplace_back(colhead3[j]);
  }
  write_rec(nu_out, head_line, items);
  for (int i = 1; i <= nd_max; ++i) {
    items.clear();
    for (int j = 1; j <= nfiles; ++j) {
      for (int q = 1; q <= 3; ++q) items.emplace_back(coldata[i][j][q]);
    }
    write_rec(nu_out, row_line, items);
  }
  nu_out.close();
  return 0;
}

}  // namespace

int main() { return run_main(Program::stepcols, run); }
