// Reading the frequency and amplification columns of a qwlcalc file.
//
// Line 6 holds the row count (columns 34 to 37) and the quarter-wavelength
// frequency of the model bottom (columns 146 to 155); rows start on line 9.
// A row comes in one of two forms, decided once per file from its first row
// line:
//   - the 28-cell row that qwlrun writes, 28(1X, A11): a line of exactly 336
//     columns with a blank before each 11-column cell.  Each row is one line;
//     the frequency is cell 16 (columns 182-192) and the amplification cell 17
//     (columns 194-204); the other cells, "NA" included, are not read.
//   - otherwise a free-format row of 18 numbers, over as many lines as it
//     needs: the frequency is the 15th, the amplification the 18th.
#pragma once

#include <string>

#include "layout.h"

namespace gq {

inline constexpr int MNUMER = 20;  // accepted numerator files

struct QwlcalcRows {
  bool decided = false;
  bool cells28 = false;
};

// Passes over lines 1 to 5, reads line 6 with `line6` into the count and the
// model-bottom frequency, and passes over lines 7 and 8.  A count above the
// row capacity, or below 0, is an input error naming the file and line 6.
void read_qwlcalc_head(int lun, const qwl::Layout& line6, int& nfreq, float& f4model_bottom);

// Reads the next row: its frequency and amplification.
void read_qwlcalc_row(int lun, QwlcalcRows& rows, float& freq, float& amp);

// Whether a line has the 28-cell form of qwlrun's rows.
bool is_28cell_row(std::string_view line);

}  // namespace gq
