// tzcols: two chosen columns of many travel-time profile files in one table.
//
// For each listed file the model file name (line 5) gives the heads of its two
// columns and the row count (line 7) the number of rows read; the table holds
// the two columns of every file side by side, as many rows as the longest
// file, and -999.0 where a file has no row.  More than 50 files, more than 500
// rows in a file or a column position outside 1 to 9 is refused with a
// message naming the file and line.
#include <memory>
#include <string>
#include <vector>

#include "profile_head.h"
#include "qwlcalc_util_subs.h"

using namespace qwl;

namespace {

constexpr int MFILES = 50;
constexpr int MROWS = 500;

// The run's table: per file slot (from 1) its column heads, and
// coldata(i, slot, c) for rows i from 1, c = 1 for icol1 and 2 for icol2.
struct Run {
  float coldata[MROWS + 1][MFILES + 1][3];
  std::string colhead1[MFILES + 1], colhead2[MFILES + 1];
};

std::string head(int icol, const Text& f_mdl) {
  std::string h = blank_text(10);
  assign_text(h, "c" + std::to_string(icol) + f_mdl.padded().substr(0, 8));
  return h;
}

int run(ControlFile& ctl) {
  auto r = std::make_unique<Run>();
  auto& coldata = r->coldata;
  auto& colhead1 = r->colhead1;
  auto& colhead2 = r->colhead2;
  for (auto& row : coldata)
    for (auto& slot : row)
      for (float& v : slot) v = -999.0f;
  Text f_out(120);
  ctl.output(f_out);
  Unit nu_out = open_output(f_out.content());
  int icol1 = 0, icol2 = 0;
  ctl.numbers({&icol1, &icol2});
  if (icol1 < 1 || icol1 > 9 || icol2 < 1 || icol2 > 9) {
    ctl.refuse("two column positions from 1 to 9", std::to_string(icol1) + " and " + std::to_string(icol2));
  }

  ctl.comments();
  Text f_vtt(120);
  int nfiles = 0, nd_max = 0;
  coltools::ProfileHead ph;
  while (ctl.next_file(f_vtt)) {
    if (nfiles == MFILES) {
      ctl.refuse("at most " + std::to_string(MFILES) + " profile files",
                 "a further file, " + std::string(f_vtt.content()));
    }
    ++nfiles;
    Unit nu_vtt = open_input(f_vtt.content());
    coltools::read_profile_head(nu_vtt, ph);
    colhead1[nfiles] = head(icol1, ph.f_mdl);
    colhead2[nfiles] = head(icol2, ph.f_mdl);
    if (ph.nd_out > MROWS) {
      input_error(std::string(f_vtt.content()), 7, "a row count of at most " + std::to_string(MROWS),
                  std::to_string(ph.nd_out));
    }
    if (ph.nd_out > nd_max) nd_max = ph.nd_out;
    float work[10] = {};
    for (int i = 1; i <= ph.nd_out; ++i) {
      read_free(nu_vtt, {&work[1], &work[2], &work[3], &work[4], &work[5], &work[6], &work[7], &work[8], &work[9]});
      coldata[i][nfiles][1] = work[icol1];
      coldata[i][nfiles][2] = work[icol2];
    }
    nu_vtt.close();
  }

  static const Layout head_line("40(1X, A10, 1X, A10)");
  static const Layout row_line("1P, 80(1X, E10.3)");
  std::vector<Item> items;
  items.reserve(2 * MFILES);
  for (int j = 1; j <= nfiles; ++j) {
    items.emplace_back(colhead1[j]);
    items.emplace_back(colhead2[j]);
  }
  write_rec(nu_out, head_line, items);
  for (int i = 1; i <= nd_max; ++i) {
    items.clear();
    for (int j = 1; j <= nfiles; ++j) {
      items.emplace_back(coldata[i][j][1]);
      items.emplace_back(coldata[i][j][2]);
    }
    write_rec(nu_out, row_line, items);
  }
  nu_out.close();
  return 0;
}

}  // namespace

int main() { return run_main(Program::tzcols, run); }
