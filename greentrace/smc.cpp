#include "smc.h"

#include <cmath>
#include <string>
#include <vector>

#include "qwlcalc_util_subs.h"
#include "smc_util.h"

namespace qwl {

namespace {

// Type lines for itype 0..5, each written at its full 26 characters.
const char* const kChead1[6] = {
    "0 UNKNOWN                 ", "1 UNCORRECTED ACCELEROGRAM", "2 CORRECTED ACCELEROGRAM  ",
    "3 VELOCITY                ", "4 DISPLACEMENT            ", "5 RESPONSE SPECTRA        ",
};

// Fits s to exactly 80 characters: assign_text fills up with blanks or cuts the excess.
std::string padded(const std::string& s) {
  std::string t = blank_text(SMC_TEXT_LENGTH);
  assign_text(t, s);
  return t;
}

}  // namespace

void SMCWrite(std::string& f_out, const std::string& precision, float* y, int mxpts, std::string* char_head,
              int itype, int* int_head, float* real_head, const std::string* comments, int mxcomments) {
  static const Layout kInts("8I10");
  static const Layout kReals1("ES15.6, ES15.5, 3ES15.6");
  static const Layout kReals("5ES15.6");
  static const Layout kPeak("1P, E9.3E1");
  static const Layout kLong("5(ES14.7E1)");
  static const Layout kShort("8(ES10.4E1)");

  const int ncomments = int_head[16];
  const int npts = int_head[17];
  int nc_f_out = 0;
  trim_c(f_out, nc_f_out);
  const std::string name = f_out.substr(0, static_cast<size_t>(nc_f_out));
  // A capacity below 1 is refused even for npts = 0, because the peak search below reads y[1] in
  // that case too.
  if (npts > mxpts || mxpts < 1) {
    input_error(name, 0, "at most " + std::to_string(mxpts) + " samples to write", std::to_string(npts));
  }
  if (ncomments > mxcomments) {
    input_error(name, 0, "at most " + std::to_string(mxcomments) + " comment lines to write",
                std::to_string(ncomments));
  }

  Unit nu_out = open_output(name);
  write_free(CONSOLE, {" nu_out, Output file name = ", static_cast<int>(nu_out), ", ", name});

  float ymin = 0.0f, ymax = 0.0f;
  int indx_min = 0, indx_max = 0;
  mnmaxidx(y, 1, npts, 1, ymin, ymax, indx_min, indx_max);
  // The peak keeps its sign. The comparison is strict, so a tie such as 0.7 and -0.7 gives the
  // positive value.
  const float peak_mtn = std::fabs(ymax) < std::fabs(ymin) ? ymin : ymax;

  // The null marker is whatever real_head[1] holds, not a fixed constant; one null coordinate
  // leaves real_head[17] as it was.
  const float rnull = real_head[1];
  if (real_head[3] != rnull && real_head[4] != rnull && real_head[11] != rnull && real_head[12] != rnull) {
    float rdeg = 0.0f, rkm = 0.0f, az = 0.0f, baz = 0.0f;
    distaz(-1.0f, real_head[3], real_head[4], real_head[11], real_head[12], rdeg, rkm, az, baz);
    real_head[17] = rkm;
  }

  // An itype above 5 also falls back to char_head[1]. That line is padded to 80 characters, the
  // fixed type lines stay at 26.
  write_line(nu_out, itype >= 0 && itype <= 5 ? std::string(kChead1[itype]) : padded(char_head[1]));

  std::string& line7 = char_head[7];
  // Padding comes first: replace() at offset 33 throws on a shorter string.
  line7 = padded(line7);
  std::string peak = blank_text(9);
  format_cell(peak, kPeak, peak_mtn);
  // 8 + 9 + 10 = 27 characters replace 27, so the line keeps its length of 80.
  line7.replace(33, 27, "pk mtn =" + peak + blank_text(10));
  for (int i = 2; i <= 11; ++i) write_line(nu_out, padded(char_head[i]));

  // The match is case-sensitive and needs four characters, so "high" and "HIG" give the short
  // form.
  const bool high = precision.compare(0, 4, "HIGH") == 0 && precision.size() >= 4;
  // Has to be set before the integers are written, because SMCRead picks the sample form from it.
  int_head[47] = high ? 8 : int_head[1];
  std::vector<Item> items;
  items.reserve(static_cast<size_t>(npts > 48 ? npts : 48));
  for (int i = 1; i <= 48; ++i) items.emplace_back(int_head[i]);
  write_rec(nu_out, kInts, items);

  // The sample interval is held as a 4-byte real, like every stored value.
  const float dt = static_cast<float>(1.0 / real_head[2]);
  // Sample 1 is at time 0, hence the index minus 1. These four values must be in place before the
  // real header is written.
  real_head[29] = static_cast<float>((indx_max - 1) * static_cast<double>(dt));
  real_head[30] = ymax;
  real_head[31] = static_cast<float>((indx_min - 1) * static_cast<double>(dt));
  real_head[32] = ymin;
  write_rec(nu_out, kReals1, {real_head[1], real_head[2], real_head[3], real_head[4], real_head[5]});
  items.clear();
  for (int i = 6; i <= 50; ++i) items.emplace_back(real_head[i]);
  write_rec(nu_out, kReals, items);

  for (int i = 1; i <= ncomments; ++i) write_line(nu_out, padded(comments[i]));

  // The 4-byte real nearest to 1.0E-9 lies a little below it and would need a
  // two-digit exponent in the long form (a field of asterisks that no reader
  // can take back): it is written as the next 4-byte real, 1.0000001E-9.
  static const float kLongFloor = [] {
    // The long form shows 8 significant digits, so from 9.99999995E-10 upward a value rounds to
    // 1.0000000E-9 and fits a one-digit exponent.
    float f = 1.0e-9f;
    while (static_cast<double>(f) < 9.99999995e-10) f = std::nextafter(f, 1.0f);
    return f;
  }();
  items.clear();
  for (int i = 1; i <= npts; ++i) {
    if (std::fabs(y[i]) < 1.0e-9f) y[i] = 0.0f;
    // The lift changes the written text, while y keeps its value. The short form needs none, as
    // its 5 digits already round to 1.0000E-9.
    const bool lifted = high && y[i] != 0.0f && std::fabs(y[i]) < kLongFloor;
    items.emplace_back(lifted ? std::copysign(kLongFloor, y[i]) : y[i]);
  }
  // With no samples this still writes one empty line.
  write_rec(nu_out, high ? kLong : kShort, items);
  nu_out.close();
}

void SMCRead(std::string& f_in, float tskip, float tlength, float* y, int mxpts, std::string* char_head,
             int* int_head, float* real_head, std::string* comments, int mxcomments) {
  static const Layout kInts("8I10");
  static const Layout kReals("5E15.7");
  static const Layout kLong("5(E14.7)");
  static const Layout kShort("8(1P, E10.4E1)");

  int nc_f_in = 0;
  trim_c(f_in, nc_f_in);
  const std::string name = f_in.substr(0, static_cast<size_t>(nc_f_in));
  Unit nu = open_input(name);

  for (int i = 1; i <= 11; ++i) {
    char_head[i] = blank_text(SMC_TEXT_LENGTH);
    read_text_line(nu, char_head[i], false);
  }
  long count_line = 0;  // the integer line that holds the sample count, int_head[17]
  for (int k = 0; k < 48; k += 8) {
    int* h = int_head + k;
    read_rec(nu, kInts, {&h[1], &h[2], &h[3], &h[4], &h[5], &h[6], &h[7], &h[8]});
    if (k == 16) count_line = source(nu).line_number();
  }
  long rate_line = 0;  // the real line that holds the sample rate, real_head[2]
  for (int k = 0; k < 50; k += 5) {
    float* r = real_head + k;
    read_rec(nu, kReals, {&r[1], &r[2], &r[3], &r[4], &r[5]});
    if (k == 0) rate_line = source(nu).line_number();
  }
  const float sps = real_head[2];
  std::string passed = blank_text(SMC_TEXT_LENGTH);
  for (int i = 1; i <= int_head[16]; ++i) {
    std::string& text = i <= mxcomments ? comments[i] : passed;
    text = blank_text(SMC_TEXT_LENGTH);
    read_text_line(nu, text, false);
  }

  if (real_head[2] == real_head[1]) {
    if (mxpts < 2) input_error(name, 0, "room for 2 samples", std::to_string(mxpts));
    int_head[17] = 2;
    y[1] = 0.0f;
    y[2] = 0.0f;
    nu.close();
    return;
  }

  // A sample count below 0 (the integer null -32768 among them) counts no
  // samples that a window could be taken from.
  if (int_head[17] < 0) {
    input_error(name, count_line, "a sample count (integer 17, columns 1-10) of 0 or more",
                std::to_string(int_head[17]) + (int_head[17] == int_head[1] ? ", the null value" : ""));
  }
  // The samples to pass over and to read are counts of int_head: a rate below
  // 0 would make them negative, and a window of more samples than an integer
  // holds has no count.
  if (sps < 0.0f) {
    input_error(name, rate_line, "a sample rate (real 2, columns 16-30) of 0 or more", number_text(sps));
  }
  for (const float seconds : {tskip, tlength > 0.0f ? tlength : 0.0f}) {
    if (!(std::fabs(seconds * sps) < 2147483648.0f)) {
      input_error(name, rate_line,
                  "a window of at most 2147483647 samples at the sample rate (real 2, columns 16-30)",
                  number_text(seconds) + " s at " + number_text(sps) + " samples a second");
    }
  }
  const long nskip = std::lround(static_cast<float>(tskip * sps));
  if (nskip < 0) input_error(name, 0, "a time to skip of 0 or more", std::to_string(tskip));
  const long npts_in = int_head[17];
  const long npts2read = std::lround(static_cast<float>(tlength * sps));
  long npts_out = 0;
  if (tlength < 0.0f) {
    npts_out = npts_in - nskip;
  } else if (npts2read + nskip <= npts_in) {
    npts_out = npts2read;
  } else {
    npts_out = npts_in - nskip;
  }
  int_head[17] = static_cast<int>(npts_out);
  if (tlength == 0.0f) {
    nu.close();
    return;
  }

  const long nread = npts_out + nskip;
  if (nread > mxpts) {
    input_error(name, 0, "a window of at most " + std::to_string(mxpts) + " samples",
                std::to_string(nread) + " samples");
  }
  // A whole line of fields is read each time; the fields past the count on
  // the last line are not kept.
  const bool high = int_head[47] == 8;
  const int per_line = high ? 5 : 8;
  float v[9] = {};
  for (long i = 1; i <= nread; i += per_line) {
    if (high) {
      read_rec(nu, kLong, {&v[1], &v[2], &v[3], &v[4], &v[5]});
    } else {
      read_rec(nu, kShort, {&v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8]});
    }
    for (int j = 1; j <= per_line && i + j - 1 <= nread; ++j) y[i + j - 1] = v[j];
  }
  for (long i = 1; i <= npts_out; ++i) y[i] = y[nskip + i];
  nu.close();
}

}  // namespace qwl
