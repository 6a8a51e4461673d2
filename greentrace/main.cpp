// greentrace: the complex spectrum written by fullres becomes a delayed
// impulse response (inverse transform of the Hermitian spectrum), written as
// an SMC time-series file, with a log of the values read and the transform.
//
// Beyond the plain reading of the control file and the spectrum:
//  - the spectrum file must exist: a missing one ends the run with an input
//    error naming it, and no empty file of that name is created;
//  - fewer than 2 spectrum rows give the not-a-power-of-2 line and the stop,
//    like any other length that is not a power of 2;
//  - a transform longer than 32768 samples (the capacity of the arrays) is an
//    input error naming the spectrum file's count line;
//  - the log and the output may not be named like the spectrum file or the
//    control file (an input error naming the entry, before anything is
//    opened for writing);
//  - the output file is created empty when the run reaches its name and no
//    file of that name exists; an existing one keeps its content until the
//    SMC writer replaces it.
#include <cmath>
#include <complex>
#include <string>

#include "fft.h"
#include "qwlcalc_util_subs.h"
#include "smc.h"

namespace {

using namespace qwl;

constexpr int MXARR = 50000;   // entries of the spectrum and sample arrays
constexpr int MXNPW2 = 32768;  // the largest power of 2 within them
constexpr int MXCOMMENTS = 500;

float freq[MXARR + 1], areal_fullres[MXARR + 1], aimag_fullres[MXARR + 1], S[MXARR + 1];
std::complex<float> FS[MXARR + 1];

int run(ControlFile& ctl) {
  static const Layout kLogReal("1X, A, 1X, ES11.4");
  static const Layout kLogInt("1X, A, 1X, I6");
  static const Layout kLogTwoInts("1X, A, 1X, I6, 1X, I6");
  static const Layout kLogLastFreq("1X, A, 1X, I6, 1X, A, 1X, ES11.4");
  static const Layout kLogTitle("1X, A");
  static const Layout kLogFS("1X, I6, 1X, ES11.4, 1X, ES11.4");

  Text f_sum(200), f_fs(200), f_out(200);
  float tshift = 0.0f;
  const float twopi = static_cast<float>(8.0 * std::atan(1.0));

  ctl.check_date();
  ctl.output(f_sum);
  Unit nu_sum = open_output(f_sum.content());
  ctl.text(f_fs);
  const std::string fs_name(f_fs.content());
  Unit nu_fs;
  if (ctl.input(fs_name)) nu_fs = open_input(fs_name);
  ctl.output(f_out);
  const std::string out_name(f_out.content());
  if (!file_exists(out_name)) open_output(out_name).close();
  ctl.numbers({&tshift});
  write_rec(nu_sum, kLogReal, {" tshift = ", tshift});
  write_rec(nu_sum, kLogReal, {" twopi = ", twopi});
  ctl.close();

  int nfreq = 0, nlayers = 0;
  float fhigh = 0.0f;
  skip(nu_fs, 5);
  read_after_equals(nu_fs, 500, &nfreq, "the count nfreq");
  const long nfreq_line = source(nu_fs).line_number();
  write_rec(nu_sum, kLogInt, {" nfreq = ", nfreq});
  read_after_equals(nu_fs, 500, &fhigh, "the highest frequency fhigh");
  write_rec(nu_sum, kLogReal, {" fhigh = ", fhigh});
  skip(nu_fs, 4);
  read_after_equals(nu_fs, 500, &nlayers, "the layer count nlayers");
  write_rec(nu_sum, kLogInt, {" nlayers = ", nlayers});

  // Transform length: 2 (nfreq - 1), which must be a power of 2.
  const long long npts_wide = 2LL * (static_cast<long long>(nfreq) - 1);
  const int npts = static_cast<int>(npts_wide > 2147483647LL ? 2147483647LL : npts_wide);
  const int ln2_npts =
      npts_wide > 0 ? static_cast<int>(std::log(static_cast<double>(npts_wide)) / std::log(2.0)) : 0;
  write_rec(nu_sum, kLogTwoInts, {" npts, ln2_npts = ", npts, ln2_npts});
  if (npts_wide < 1 || std::ldexp(1.0f, ln2_npts) != static_cast<float>(npts_wide)) {
    static const Layout kLengthLine("1X, A, 1X, I6, 1X, A");
    write_rec(CONSOLE, kLengthLine, {" npts = ", npts, " not a power of 2; QUITTING"});
    stop_run();
  }
  if (npts_wide > MXNPW2) {
    input_error(fs_name, nfreq_line,
                "at most " + std::to_string(MXNPW2 / 2 + 1) + " spectrum rows (a transform of at most " +
                    std::to_string(MXNPW2) + " samples)",
                std::to_string(nfreq));
  }
  const int NPW2 = npts;
  const int M = NPW2 / 2 + 1;

  for (int i = 1; i <= NPW2; ++i) {
    S[i] = 0.0f;
    FS[i] = 0.0f;
  }
  skip(nu_fs, nlayers + 10);
  for (int i = 1; i <= M; ++i) {
    int index = 0;
    read_free(nu_fs, {&index, &areal_fullres[i], &aimag_fullres[i], &freq[i]});
    if (i == 1) write_rec(nu_sum, kLogReal, {" For " + fs_name + ", freq(1) = ", freq[1]});
    if (i == M) write_rec(nu_sum, kLogLastFreq, {" For " + fs_name + ", freq(", M, ") = ", freq[M]});
  }

  // The conjugate of each row's value delayed by tshift, completed to the
  // spectrum of a real signal.
  for (int i = 1; i <= M; ++i) {
    const double a = areal_fullres[i], b = aimag_fullres[i];
    const float theta = static_cast<float>(tshift * static_cast<double>(static_cast<float>(twopi * freq[i])));
    const double c = static_cast<float>(std::cos(theta)), s = static_cast<float>(std::sin(theta));
    FS[i] = std::complex<float>(static_cast<float>(c * a + s * b), static_cast<float>(s * a - c * b));
  }
  for (int i = M + 1; i <= NPW2; ++i) FS[i] = std::conj(FS[NPW2 + 2 - i]);
  fork(NPW2, FS, -1.0f);

  write_rec(nu_sum, kLogTitle, {"index, real(FS), imag(FS)"});
  for (int k = 1; k <= NPW2; ++k) write_rec(nu_sum, kLogFS, {k, FS[k].real(), FS[k].imag()});

  const float sps = fhigh + fhigh;
  const float f2t_factor = sps / std::sqrt(static_cast<float>(NPW2));
  for (int k = 1; k <= NPW2; ++k) S[k] = FS[k].real() * f2t_factor;

  const int int_null = -32768;
  const float real_null = 1.7e38f;
  static int int_head[49];
  static float real_head[51];
  static std::string char_head[12];
  static std::string comments[MXCOMMENTS + 1];
  for (int i = 1; i <= 48; ++i) int_head[i] = int_null;
  for (int i = 1; i <= 50; ++i) real_head[i] = real_null;
  char_head[1] = blank_text(SMC_TEXT_LENGTH);
  for (int i = 2; i <= 11; ++i) char_head[i] = "*" + blank_text(SMC_TEXT_LENGTH - 1);
  for (int i = 1; i <= 4; ++i) comments[i] = blank_text(SMC_TEXT_LENGTH);
  assign_text(comments[1], "|");
  assign_text(comments[2], "| Output of program greentrace");
  assign_text(comments[3], "| File with complex spectrum from fullres:");
  assign_text(comments[4], "| " + fs_name);
  int_head[16] = 4;
  int_head[17] = NPW2;
  real_head[2] = sps;
  write_rec(nu_sum, kLogReal, {" For " + out_name + ", sps = ", sps});

  const int itype = 0;
  std::string smc_name = out_name;
  SMCWrite(smc_name, "HIGH", S, MXARR, char_head, itype, int_head, real_head, comments, MXCOMMENTS);
  nu_sum.close();
  return 0;
}

}  // namespace

int main() { return qwl::run_main(qwl::Program::greentrace, run); }
