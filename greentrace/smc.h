// SMC strong-motion time-series files: the writer and the reader.
//
// The header is handed over in four caller-owned arrays numbered from 1
// (element [0] unused): char_head[1..11] (texts of 80 characters),
// int_head[1..48], real_head[1..50] and comments[1..mxcomments] (texts of 80
// characters, their number in int_head[16]).  The samples y[1..] number
// int_head[17]; mxpts is the capacity of y (entries 1..mxpts).
#pragma once

#include <string>

namespace qwl {

inline constexpr int SMC_TEXT_LENGTH = 80;

// Writes the file named f_out (trimmed in place), created or replaced.
// Fills in the caller's data: char_head[7] columns 34-60 (the peak motion),
// int_head[47] (8 for the long form, else int_head[1]), real_head[17] (the
// event-to-station distance, only when the four coordinates are not null),
// real_head[29..32] (times and values of the largest and smallest sample);
// samples of magnitude below 1.0E-9 become 0 in y.  The long form (5 samples a
// line) is written when precision begins with "HIGH", else the short form
// (8 a line).  itype 0..5 picks the type line, a negative itype writes
// char_head[1].  More samples than mxpts or more comment lines than
// mxcomments raise an input error before anything is opened.
void SMCWrite(std::string& f_out, const std::string& precision, float* y, int mxpts, std::string* char_head,
              int itype, int* int_head, float* real_head, const std::string* comments, int mxcomments);

// Reads the file named f_in (trimmed in place): headers and comments, and the
// samples of the window that starts tskip seconds after the first sample and
// lasts tlength seconds (negative: to the end; 0: headers only, y untouched).
// On return int_head[17] is the number of samples returned in y[1..].  A file
// without a sample rate (real_head[2] equal to the null real_head[1]) gives
// two samples of 0.  Comment lines beyond mxcomments are passed over and not
// stored.  A file that does not exist, a short file, a field that is not a
// number, a sample count below 0 (the null among them) in a file with a
// sample rate, a sample rate below 0, a time to pass over or to read of more
// samples than an integer holds, or a window needing more than mxpts samples
// is an input error naming the file.
void SMCRead(std::string& f_in, float tskip, float tlength, float* y, int mxpts, std::string* char_head,
             int* int_head, float* real_head, std::string* comments, int mxcomments);

}  // namespace qwl
