/*
 * Reads the head of a qwlcalc file, then one frequency and amplification pair per call. The head
 * comes first because it leaves the unit at the first row. Each file needs a fresh QwlcalcRows,
 * which carries the row form between calls.
 */
#include "qwlcalc_rows.h"

#include "qwlcalc_util_subs.h"

namespace gq {

using namespace qwl;

bool is_28cell_row(std::string_view line) {
  if (line.size() != 28 * 12) return false;
  for (size_t k = 0; k < 28; ++k) {
    if (line[12 * k] != ' ') return false;
  }
  return true;
}

void read_qwlcalc_head(int lun, const Layout& line6, int& nfreq, float& f4model_bottom) {
  skip(lun, 5);
  read_rec(lun, line6, {&nfreq, &f4model_bottom});
  // Callers loop to this count over arrays of MNFREQS + 1 elements, so a larger one would overrun
  // them.
  if (nfreq < 0 || nfreq > MNFREQS) {
    const LineSource& src = source(lun);
    input_error(src.source_name(), src.line_number(),
                nfreq < 0 ? std::string("a row count (columns 34-37) of 0 or more")
                          : "a row count (columns 34-37) of at most " + std::to_string(MNFREQS),
                std::to_string(nfreq));
  }
  skip(lun, 2);
}

void read_qwlcalc_row(int lun, QwlcalcRows& rows, float& freq, float& amp) {
  LineSource& src = source(lun);
  std::string_view line;
  if (!rows.decided) {
    rows.decided = true;
    if (src.next_line(line)) {
      rows.cells28 = is_28cell_row(line);
      // The line was only peeked at; without stepping back the first row would be lost.
      src.step_back();
    }
  }
  if (!rows.cells28) {
    float w[19] = {};
    read_free(lun, {&w[1], &w[2], &w[3], &w[4], &w[5], &w[6], &w[7], &w[8], &w[9], &w[10], &w[11], &w[12],
                    &w[13], &w[14], &w[15], &w[16], &w[17], &w[18]});
    freq = w[15];
    amp = w[18];
    return;
  }
  if (!src.next_line(line)) {
    input_error(src.source_name(), src.line_number() + 1, "a row of 28 cells", "the end of the file");
  }
  if (!is_28cell_row(line)) {
    input_error(src.source_name(), src.line_number(), "a row of 28 cells of 11 columns, as in the first row",
                "a line of " + std::to_string(line.size()) + " columns");
  }
  // Cell k starts at column 12(k - 1) + 2, so cell 16 starts at 182.
  static const Layout cells("T182, ES11.5, 1X, ES11.5");
  TextSource text(line, src.source_name(), src.line_number());
  read_rec(text, cells, {&freq, &amp});
}

}  // namespace gq
