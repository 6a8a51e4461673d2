// gainquot: amplification of several sites divided by that of a reference site.
//
// Reads one denominator qwlcalc file and a list of numerator qwlcalc files,
// divides each numerator amplification by the denominator amplification of the
// same row, and writes one amplification ratio table and a log.  A numerator
// whose frequencies differ from the denominator's is reported and left out.
//
// Behaviour beyond the plain quotient:
//   - rows are read in qwlrun's 28-cell form or as 18 numbers (qwlcalc_rows.h);
//   - a zero reference amplification gives the text Infinity or NaN in its
//     ratio cell;
//   - a numerator with fewer rows than the denominator shows blank cells in
//     the rows beyond its own count;
//   - the denominator file must exist (it is never created empty);
//   - a 21st accepted numerator file, or a file of more than 4000 rows, is
//     refused with a message and the run ends;
//   - the log and the table may not be named like an input of the run (an
//     input error naming the entry, before anything is opened for writing).
#include <memory>
#include <string>
#include <vector>

#include "qwlcalc_rows.h"
#include "qwlcalc_util_subs.h"

using namespace qwl;
using gq::MNUMER;

namespace {

// The data of one run; every number 0 at start, rows numbered from 1.  The
// numerator files have slots: 1 to nin hold the accepted ones, and the next
// file is read into slot nin + 1 before it is accepted (so there is one slot
// more than the capacity).
struct Run {
  Text f_ref{200};  // the denominator file
  float freq_ref[MNFREQS + 1] = {}, amp_ref[MNFREQS + 1] = {};
  int nfreq_ref = 0;
  float f4model_bottom_ref = 0.0f;
  float freq_in[MNFREQS + 1] = {};  // the frequencies of the numerator being read
  std::vector<Text> f_in = std::vector<Text>(MNUMER + 2, Text(200));
  float amp_in[MNUMER + 2][MNFREQS + 1] = {}, amp_rat[MNUMER + 2][MNFREQS + 1] = {};
  float f4model_bottom_in[MNUMER + 2] = {};
  int nfreq_in_slot[MNUMER + 2] = {};
  int nin = 0;  // the accepted numerator files
};

void read_denominator(int nu_sum, Run& r) {
  static const Layout line6("T34, I4, T146, ES10.3");
  static const Layout log_count("A, 1X, I5");
  Unit nu_ref = open_input(r.f_ref.content());
  gq::read_qwlcalc_head(nu_ref, line6, r.nfreq_ref, r.f4model_bottom_ref);
  write_rec(nu_sum, log_count, {" nfreq_ref = ", r.nfreq_ref});
  gq::QwlcalcRows rows;
  for (int j = 1; j <= r.nfreq_ref; ++j) {
    gq::read_qwlcalc_row(nu_ref, rows, r.freq_ref[j], r.amp_ref[j]);
    write_free(CONSOLE, {" nfreq, freq, amp = ", j, r.freq_ref[j], r.amp_ref[j]});
  }
  nu_ref.close();
}

// Reads the numerator file named in `slot`, the one after the accepted files
// (the log shows it as nin, the count it makes once accepted); true when it
// is accepted: its frequencies are those of the denominator, row by row.
bool read_numerator(const ControlFile& ctl, int nu_sum, Run& r, int slot) {
  static const Layout line6("T34, I4, T146, E10.3");
  static const Layout log_head("A, 1X, I2, 1X, I5, 1P, 1X, E10.3");
  static const Layout log_row("1X, I3, 1X, I2, 1P, 4(1X, E10.3)");
  static const Layout log_mismatch("1X, A, 1X, I3, 1P, 2(1X, E10.3)");
  static const Layout text_line("A");
  const std::string_view name = r.f_in[slot].content();
  float* const amp_in = r.amp_in[slot];
  float* const amp_rat = r.amp_rat[slot];
  Unit nu_in = open_input(name);
  write_free(nu_sum, {});
  write_rec(nu_sum, text_line, {" processing file " + std::string(name)});
  write_rec(nu_sum, text_line, {" nfreq, nin, freq, amp_in, amp_ref, amp_rat = "});
  int nfreq_in = 0;
  gq::read_qwlcalc_head(nu_in, line6, nfreq_in, r.f4model_bottom_in[slot]);
  write_rec(nu_sum, log_head, {" nin, nfreq_in, f4model_bottom_in = ", slot, nfreq_in, r.f4model_bottom_in[slot]});
  gq::QwlcalcRows rows;
  for (int j = 1; j <= nfreq_in; ++j) {
    gq::read_qwlcalc_row(nu_in, rows, r.freq_in[j], amp_in[j]);
    if (r.freq_in[j] != r.freq_ref[j]) {
      static const char* const kMismatch = " error, mismatch of freqs; going to next file.";
      write_free(CONSOLE, {kMismatch});
      write_rec(nu_sum, text_line, {kMismatch});
      write_rec(nu_sum, log_mismatch, {" nfreq_in, freq_in, freq_ref = ", j, r.freq_in[j], r.freq_ref[j]});
      nu_in.close();
      return false;
    }
    amp_rat[j] = amp_in[j] / r.amp_ref[j];
    write_rec(nu_sum, log_row, {j, slot, r.freq_ref[j], amp_in[j], r.amp_ref[j], amp_rat[j]});
  }
  nu_in.close();
  if (slot > MNUMER) {
    ctl.refuse("at most " + std::to_string(MNUMER) + " accepted numerator files",
               "a further accepted file, " + std::string(name));
  }
  r.nfreq_in_slot[slot] = nfreq_in;
  write_free(CONSOLE, {" Finished with file: ", name});
  return true;
}

// A head: the first (at most) 6 characters of a name followed by a suffix.
std::string head(std::string_view name, const char* suffix) {
  std::string h = blank_text(10);
  assign_text(h, std::string(name.substr(0, std::min<size_t>(6, name.size()))) + suffix);
  return h;
}

void write_table(int nu_out, const Run& r) {
  static const Layout text_line("A");
  static const Layout head_line("7X, A4, 41(1X, A10)");
  static const Layout row_line("42(1X, A10)");
  static const Layout cell_value("1P, E10.3");
  const std::string_view ref = r.f_ref.content();
  write_rec(nu_out, text_line, {"!Name of denominator file: "});
  write_rec(nu_out, text_line, {"!   " + std::string(ref)});
  write_rec(nu_out, text_line, {"!Name of numerator files: "});
  for (int j = 1; j <= r.nin; ++j) {
    write_rec(nu_out, text_line, {"!   " + std::string(r.f_in[j].content())});
  }

  std::vector<std::string> colhead(2 * MNUMER + 3, blank_text(10));
  assign_text(colhead[1], "freq");
  colhead[2] = head(ref, "_amp");
  for (int j = 1; j <= r.nin; ++j) {
    colhead[2 * j + 1] = head(r.f_in[j].content(), "_amp");
    colhead[2 * j + 2] = head(r.f_in[j].content(), "_rat");
  }
  const int ncells = 2 * r.nin + 2;
  std::vector<Item> items;
  items.reserve(ncells);
  for (int k = 1; k <= ncells; ++k) items.emplace_back(colhead[k]);
  write_rec(nu_out, head_line, items);

  std::vector<std::string> cell(ncells + 1, blank_text(10));
  for (int i = 1; i <= r.nfreq_ref; ++i) {
    if (r.freq_ref[i] < r.f4model_bottom_ref) break;
    format_cell(cell[1], cell_value, r.freq_ref[i]);
    format_cell(cell[2], cell_value, r.amp_ref[i]);
    for (int j = 1; j <= r.nin; ++j) {
      // Every accepted file holds the denominator's frequencies in its own rows.
      if (i <= r.nfreq_in_slot[j] && !(r.freq_ref[i] < r.f4model_bottom_in[j])) {
        format_cell(cell[2 * j + 1], cell_value, r.amp_in[j][i]);
        format_cell(cell[2 * j + 2], cell_value, r.amp_rat[j][i]);
      } else {
        assign_text(cell[2 * j + 1], "");
        assign_text(cell[2 * j + 2], "");
      }
    }
    items.clear();
    for (int k = 1; k <= ncells; ++k) items.emplace_back(cell[k]);
    write_rec(nu_out, row_line, items);
  }
}

int run(ControlFile& ctl) {
  auto r = std::make_unique<Run>();
  Text f_sum(200), f_out(200);
  ctl.output(f_sum);
  Unit nu_sum = open_output(f_sum.content());
  ctl.output(f_out);
  Unit nu_out = open_output(f_out.content());
  ctl.text(r->f_ref);
  if (ctl.input(r->f_ref.content())) read_denominator(nu_sum, *r);

  ctl.comments();
  while (ctl.next_file(r->f_in[r->nin + 1])) {
    if (read_numerator(ctl, nu_sum, *r, r->nin + 1)) ++r->nin;
  }

  write_table(nu_out, *r);
  nu_sum.close();
  nu_out.close();
  return 0;
}

}  // namespace

int main() { return run_main(Program::gainquot, run); }
